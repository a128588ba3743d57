#!/usr/bin/python3
"""commandsinstalled.py SOURCE

Every command from outside the project that the tests call, and that the
scripts they run and the set-up itself call, must come from a Debian
package that a fresh root gets from the set-up: one that tools/deps names,
one of their dependencies, or one that a minimal Debian root holds (what
debootstrap --variant=minbase installs: the packages of priority required,
apt, and their dependencies). A new `column` or `xxd` in a test fails here
rather than on a new user's machine.

The commands are found where they are called: in the shell scripts of
tests/, python/tests/ and tools/ (the words in a command's place, with
quotes, here-documents, comments, assignments, redirections, functions
and case patterns told apart), in the C++ tests' runprogram(), tool() and
missingprograms() calls, in the Python tests' subprocess calls, and in the
wrappers and compilers of CMakePresets.json and cmake/. Each is looked up
on the PATH and its file's package asked of dpkg. A word that names no
command here is not one (or its test fails here anyway); the project's own
programs (curvoro*) and sudo, which tools/deps uses only for a user who
has it, are left out.

Prints each command with its package; status 1, naming each command whose
package the set-up does not bring, with that package.
"""

import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# Words that never run a program of their own: bash's builtins and
# keywords.
BUILTINS = set(
    """. : [ [[ ]] alias bg bind break builtin caller cd command compgen complete compopt continue
    declare dirs disown echo enable eval exec exit export false fc fg getopts hash help history jobs
    kill let local logout mapfile popd printf pushd pwd read readarray readonly return set shift shopt
    source suspend test times trap true type typeset ulimit umask unalias unset wait""".split()
)
KEYWORDS = {"if", "then", "else", "elif", "fi", "do", "done", "while", "until", "case", "esac", "in",
            "for", "select", "function", "time", "!", "{", "}", "coproc"}
# Words after which the next word is again a command: the word itself is
# a command (looked up as one), and its options and settings are skipped.
PREFIXES = {"exec", "command", "nohup", "env", "timeout", "xargs", "nice", "setsid", "sudo", "asroot",
            "builtin"}
# Called only where they are there.
LEFT_OUT = {"sudo"}

ASSIGNMENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=")
SEPARATORS = {"\n", ";", "&", "|", "&&", "||", ";;", "(", ")", "|&", ";&", ";;&"}


def lex(text):
    """The words and operators of shell text, in order: ('word', text,
    quoted) and ('op', text), and the texts of its $(...) and `...`, whose
    words are commands of their own. Single-quoted text, here-documents,
    comments, ${...} and $((...)) leave no word of theirs."""
    tokens = []
    inners = []
    i, n = 0, len(text)
    heredocs = []

    def word_end(start):
        """Reads a word from `start`: its text (quotes dropped, expansions
        kept as $), whether any of it was quoted, where it ends, and the
        command substitutions inside it."""
        j = start
        out = []
        quoted = False
        inner = []
        while j < n:
            c = text[j]
            if c in " \t\n;&|()<>":
                break
            if c == "\\":
                out.append(text[j + 1:j + 2])
                j += 2
                continue
            if c == "'":
                k = text.find("'", j + 1)
                k = n if k < 0 else k
                out.append("'")
                quoted = True
                j = k + 1
                continue
            if c == '"':
                quoted = True
                j += 1
                while j < n and text[j] != '"':
                    if text[j] == "\\":
                        j += 2
                        continue
                    if text.startswith("$(", j) and not text.startswith("$((", j):
                        end = matching(j + 1)
                        inner.append(text[j + 2:end])
                        out.append("$")
                        j = end + 1
                        continue
                    if text[j] == "`":
                        end = text.find("`", j + 1)
                        end = n if end < 0 else end
                        inner.append(text[j + 1:end])
                        out.append("$")
                        j = end + 1
                        continue
                    out.append(text[j])
                    j += 1
                j += 1
                continue
            if text.startswith("$((", j):
                j = matching(j + 2) + 2
                out.append("$")
                continue
            if text.startswith("$(", j):
                end = matching(j + 1)
                inner.append(text[j + 2:end])
                out.append("$")
                j = end + 1
                continue
            if text.startswith("${", j):
                depth, j = 1, j + 2
                while j < n and depth:
                    depth += {"{": 1, "}": -1}.get(text[j], 0)
                    j += 1
                out.append("$")
                continue
            if c == "`":
                end = text.find("`", j + 1)
                end = n if end < 0 else end
                inner.append(text[j + 1:end])
                out.append("$")
                j = end + 1
                continue
            # An array's values: name=( ... ).
            if c == "=" and j + 1 < n and text[j + 1] == "(":
                end = matching(j + 1)
                out.append("=(array)")
                j = end + 1
                continue
            out.append(c)
            j += 1
        return "".join(out), quoted, j, inner

    def matching(open_at):
        """The index of the parenthesis that closes the one at open_at,
        quotes inside skipped."""
        depth, j = 0, open_at
        while j < n:
            c = text[j]
            if c == "\\":
                j += 2
                continue
            if c == "'":
                k = text.find("'", j + 1)
                j = (n if k < 0 else k) + 1
                continue
            if c == '"':
                j += 1
                while j < n and text[j] != '"':
                    j += 2 if text[j] == "\\" else 1
                j += 1
                continue
            if c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
                if depth == 0:
                    return j
            j += 1
        return n

    while i < n:
        c = text[i]
        if c in " \t":
            i += 1
        elif c == "\\" and i + 1 < n and text[i + 1] == "\n":
            i += 2
        elif c == "\n":
            tokens.append(("op", "\n"))
            i += 1
            # The here-documents begun on the line just ended.
            for delimiter, strip in heredocs:
                while i < n:
                    end = text.find("\n", i)
                    end = n if end < 0 else end
                    line = text[i:end]
                    i = end + 1
                    if (line.lstrip("\t") if strip else line) == delimiter:
                        break
            heredocs = []
        elif c == "#" and (i == 0 or text[i - 1] in " \t\n;&|()"):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("<<", i) and not text.startswith("<<<", i):
            strip = text.startswith("<<-", i)
            i += 3 if strip else 2
            delimiter = re.compile(r"[ \t]*(['\"]?)([A-Za-z0-9_]+)\1").match(text, i)
            if delimiter:
                heredocs.append((delimiter.group(2), strip))
                i = delimiter.end()
        elif text.startswith("((", i):
            # Arithmetic, as a command or in for ((...)): no command in it.
            i = matching(i + 1) + 2
            tokens.append(("op", ";"))
        elif c in "<>" and text.startswith("(", i + 1):
            # A process substitution: commands of their own.
            end = matching(i + 1)
            inners.append(text[i + 2:end])
            tokens.append(("word", "$", False))
            i = end + 1
        elif c in "<>":
            j = i
            while j < n and text[j] in "<>&":
                j += 1
            tokens.append(("op", "redirect"))
            i = j
        elif c in ";&|()":
            for op in (";;&", ";;", ";&", "&&", "||", "|&", ";", "&", "|", "(", ")"):
                if text.startswith(op, i):
                    tokens.append(("op", op))
                    i += len(op)
                    break
        else:
            word, quoted, i, inner = word_end(i)
            # A descriptor before a redirection is no word: 2>&1.
            if word.isdigit() and i < n and text[i] in "<>":
                continue
            tokens.append(("word", word, quoted))
            inners.extend(inner)
    return tokens, inners


def shellcommands(text, functions):
    """The words in a command's place in shell text; the functions it
    defines are added to `functions`."""
    tokens, inners = lex(text)
    commands = []
    for inner in inners:
        commands.extend(shellcommands(inner, functions))
    start = True
    redirect = False
    skipoptions = False
    casewords = 0
    forwords = False
    # Per case block open: whether its patterns are being read.
    cases = []
    for index, token in enumerate(tokens):
        if token[0] == "op":
            op = token[1]
            if op == "redirect":
                redirect = True
                continue
            if cases and cases[-1]:
                # A pattern ends at its ')'; '(' may open it.
                if op == ")":
                    cases[-1] = False
                    start = True
                continue
            if cases and op in (";;", ";&", ";;&"):
                cases[-1] = True
                continue
            if op in SEPARATORS:
                start = True
                skipoptions = False
                if op in ("\n", ";"):
                    forwords = False
            continue
        word = token[1]
        if redirect:
            redirect = False
            continue
        if cases and cases[-1]:
            if word == "esac":
                cases.pop()
            continue
        if word == "esac" and start and cases:
            cases.pop()
            continue
        # name() { ...: a function.
        if tokens[index + 1:index + 3] == [("op", "("), ("op", ")")]:
            functions.add(word)
            continue
        if word == "function" and index + 1 < len(tokens) and tokens[index + 1][0] == "word":
            functions.add(tokens[index + 1][1])
            continue
        if forwords:
            continue
        if casewords:
            # case WORD in: the patterns follow.
            casewords -= 1
            if casewords == 0:
                cases.append(True)
            continue
        if not start:
            continue
        option = word.startswith("-") or ASSIGNMENT.match(word) or re.fullmatch(r"[0-9.]+[smhd]?", word)
        if skipoptions and option:
            continue
        if ASSIGNMENT.match(word):
            continue
        if word == "case":
            casewords = 2
            continue
        if word in ("for", "select"):
            forwords = True
            continue
        if word in KEYWORDS:
            continue
        if word in PREFIXES:
            commands.append(word)
            skipoptions = True
            continue
        start = False
        skipoptions = False
        commands.append(word)
    return commands


def cppcommands(text):
    found = re.findall(r'\b(?:runprogram|tool)\(\s*"([^"]+)"', text)
    required = " ".join(re.findall(r"missingprograms\((.*?)\)\);", text, re.S))
    found += re.findall(r'\{\s*"([^"]+)"\s*,\s*"[^"]+"\s*\}', required)
    return found


def pythoncommands(text):
    found = re.findall(r'subprocess\.(?:run|Popen|call|check_call|check_output)\(\s*\[\s*"([^"]+)"', text)
    found += re.findall(r'shutil\.which\(\s*"([^"]+)"', text)
    return found


def isshell(path):
    if path.suffix == ".sh" or path.name.endswith(".sh.in"):
        return True
    try:
        with open(path, "rb") as stream:
            first = stream.readline()
    except OSError:
        return False
    return first.startswith(b"#!") and re.search(rb"\b(ba|da)?sh\b", first) is not None


def found_commands(source):
    """{command: [places]} for every command the tests and the set-up call."""
    places = {}
    shellfiles = []
    for folder in ("tests", "python/tests", "tools"):
        for path in sorted((source / folder).rglob("*")):
            if path.is_file() and (isshell(path) or path.name.endswith(".in") and "extract" in path.parts):
                shellfiles.append(path)
    # A script's functions are its own and those of the scripts it sources.
    texts = {path: path.read_text(encoding="utf-8", errors="replace") for path in shellfiles}
    defined = {}
    found = {}
    for path, text in texts.items():
        defined[path] = set()
        found[path] = shellcommands(text, defined[path])
    calls = []
    for path, commands in found.items():
        functions = set(defined[path])
        for other in shellfiles:
            if re.search(rf"^\s*(\.|source)\s.*\b{re.escape(other.name)}\b", texts[path], re.M):
                functions |= defined[other]
        calls.extend((command, path) for command in commands if command not in functions)
        # What a script looks for before it calls it: needs "PACKAGES"
        # PROGRAM..., command -v PROGRAM.
        for match in re.finditer(r'^\s*needs\s+("[^"]*"|\S+)\s+([^#\n]*)', texts[path], re.M):
            calls.extend((word, path) for word in match.group(2).split())
        calls.extend((word, path) for word in re.findall(r"\bcommand -v ([A-Za-z0-9_.+-]+)", texts[path]))
    for path in sorted((source / "tests").rglob("*.cpp")) + sorted((source / "tests").rglob("*.hpp")):
        for command in cppcommands(path.read_text(encoding="utf-8", errors="replace")):
            calls.append((command, path))
    for path in sorted((source / "python" / "tests").rglob("*.py")):
        for command in pythoncommands(path.read_text(encoding="utf-8", errors="replace")):
            calls.append((command, path))
    presets = json.loads((source / "CMakePresets.json").read_text(encoding="utf-8"))
    for kind in ("configurePresets", "testPresets"):
        for preset in presets.get(kind, []):
            for table in (preset.get("environment", {}), preset.get("cacheVariables", {})):
                for name in ("CURVORO_WRAPPER", "CMAKE_CXX_COMPILER", "CMAKE_C_COMPILER"):
                    if isinstance(table.get(name), str) and table[name].split():
                        calls.append((table[name].split()[0], source / "CMakePresets.json"))
    for path in sorted((source / "cmake").glob("*.cmake")):
        text = path.read_text(encoding="utf-8")
        pattern = r"set\(CMAKE_(?:C_COMPILER|CXX_COMPILER|CROSSCOMPILING_EMULATOR)\s+(\S+)\)"
        for command in re.findall(pattern, text):
            calls.append((command, path))
    for command, path in calls:
        if (not command or command in BUILTINS or command in KEYWORDS or command in LEFT_OUT
                or command.startswith("curvoro") or not re.fullmatch(r"[A-Za-z0-9_.+/-]+", command)):
            continue
        # A path of the project's own (./x, tools/x): not from outside.
        if "/" in command and not command.startswith("/"):
            continue
        places.setdefault(command, set()).add(str(path.relative_to(source)))
    return places


def deps_lists(source):
    text = (source / "tools" / "deps").read_text(encoding="utf-8")
    packages = set()
    for name in ("build", "test"):
        match = re.search(rf"^{name}=\((.*?)\)", text, re.S | re.M)
        if not match:
            sys.exit(f"tools/deps has no list {name}=(...)")
        packages.update(word for word in match.group(1).split() if not word.startswith('"$'))
    return packages


def installed():
    """name -> (priority, essential, provides, relations) of every
    installed package, and name -> providers of each virtual package."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f",
         "${db:Status-Abbrev}\t${Package}\t${Priority}\t${Essential}\t${Provides}\t"
         "${Pre-Depends}\t${Depends}\n"],
        capture_output=True, text=True, check=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        status, name, priority, essential, provides, predepends, depends = (line.split("\t") + [""] * 7)[:7]
        if not status.startswith("ii"):
            continue
        relations = ", ".join(x for x in (predepends, depends) if x)
        packages[name] = (priority, essential, relations)
        for provided in provides.split(","):
            provided = re.sub(r"\(.*?\)", "", provided).strip()
            if provided:
                providers.setdefault(provided, set()).add(name)
    return packages, providers


def closure(seeds, packages, providers):
    """The seeds and everything their Depends and Pre-Depends bring, as
    installed here: of alternatives the first that is installed."""
    brought = set()
    todo = [seed for seed in seeds if seed in packages]
    while todo:
        name = todo.pop()
        if name in brought:
            continue
        brought.add(name)
        for clause in packages[name][2].split(","):
            for alternative in clause.split("|"):
                wanted = re.sub(r"\(.*?\)|:\S+", "", alternative).strip()
                chosen = [wanted] if wanted in packages else sorted(providers.get(wanted, ()))
                if chosen:
                    todo.extend(chosen)
                    break
    return brought


def names_of(path):
    """A file's names: as found, with its links resolved, and the merged
    /usr's other name of each."""
    names = {path, os.path.realpath(path)}
    for name in list(names):
        for a, b in (("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/")):
            if name.startswith(a):
                names.add(b + name[len(a):])
            elif name.startswith(b):
                names.add(a + name[len(b):])
    return names


def owners(paths):
    """path -> the package that installed it, for the paths of `paths`
    that one did, asked of dpkg at once."""
    names = sorted(set().union(*(names_of(path) for path in paths))) if paths else []
    done = subprocess.run(["dpkg-query", "-S"] + names, capture_output=True, text=True)
    found = {}
    for line in done.stdout.splitlines():
        if line.startswith("diversion by") or ": " not in line:
            continue
        package, name = line.split(": ", 1)
        found[name] = package.split(",")[0].split(":")[0].strip()
    return {path: next((found[name] for name in sorted(names_of(path)) if name in found), None)
            for path in paths}


# What the reading of shell text must find, one case a line: the text and
# the commands in it, in order. Checked before the scripts are read.
SHELL_CASES = [
    ("column -t figures.tsv\n", ["column"]),
    ("a | b && c; d || e &\n", ["a", "b", "c", "d", "e"]),
    ('x=$(xxd -p "$f") y=2 cat "$x" > out 2>&1\n', ["xxd", "cat"]),
    ("echo 'a; column' \"b | c\" # sort\n", ["echo"]),
    ('grep -q "$(tr a b < x)" y\n', ["tr", "grep"]),
    ("python3 - <<'PY'\nimport sys\nsys.exit(column)\nPY\nls\n", ["python3", "ls"]),
    ("cat <<-EOF\n\tnot a command\n\tEOF\nwc\n", ["cat", "wc"]),
    ('case "$1" in\n  build) make=1 ;;\n  test | *x) run "$1" ;;\nesac\nsort\n', ["run", "sort"]),
    ("((jobs > 1)) || jobs=1\nfor ((i = 0; i < 3; i++)); do seq 3; done\n", ["seq"]),
    ("for x in a b c; do printf x; done\n", ["printf"]),
    ("f() { head -n 1; }\nf < x\n", ["head", "f"]),
    ("timeout 120 env A=1 nice -n 5 du -s .\n", ["timeout", "env", "nice", "du"]),
    ("diff <(sort a) b\n", ["sort", "diff"]),
    ("list=(g++ cmake ninja-build)\nif [ -n x ]; then uniq; fi\n", ["[", "uniq"]),
]


def selftest():
    for text, expected in SHELL_CASES:
        got = shellcommands(text, set())
        if got != expected:
            sys.exit(f"FAULT: the commands of {text!r} read as {got}, not {expected}")


# Where a fresh root's shell looks for commands: a PATH of the user's own
# (a pyenv, a virtual environment) is no part of it.
SYSTEM_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: commandsinstalled.py SOURCE")
    source = Path(sys.argv[1]).resolve()
    selftest()
    if shutil.which("dpkg-query") is None:
        print("Skipped: dpkg-query is not installed: not a Debian system")
        sys.exit(77 if os.environ.get("CURVORO_ALLOW_SKIPS") == "1" else 1)
    packages, providers = installed()
    minimal = {name for name, (priority, essential, _) in packages.items()
               if priority == "required" or essential == "yes"} | {"apt"}
    setup = deps_lists(source)
    allowed = closure(setup | minimal, packages, providers)
    faults = []
    commands = sorted(found_commands(source).items())
    paths = {command: command if command.startswith("/") else shutil.which(command, path=SYSTEM_PATH)
             for command, _ in commands}
    packageof = owners([path for path in paths.values() if path is not None])
    for command, where in commands:
        path = paths[command]
        if path is None:
            print(f"  {command}: no such command here ({', '.join(sorted(where))})")
            continue
        package = packageof[path]
        if package is None:
            faults.append(f"{command} ({path}, called in {', '.join(sorted(where))}) is in no Debian package")
        elif package not in allowed:
            faults.append(f"{command} (package {package}, called in {', '.join(sorted(where))}) is not "
                          "installed by tools/deps nor in a minimal Debian root: "
                          "add the package to tools/deps or drop the call")
        else:
            print(f"{command}: {package}")
    for fault in faults:
        print("FAULT: " + fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
