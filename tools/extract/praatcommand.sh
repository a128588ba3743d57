# praatcommand.sh
# What curvoro-extract and curvoro-resynthesize share; they source it after
# setting `program` (their name) and `usage` (their usage line).
#
#   fail MESSAGE        "program: MESSAGE" on standard error, status 1
#   usageerror MESSAGE  the same, then the usage line, status 2
#   findpraat           sets `praat`: $CURVORO_PRAAT, or praat on the PATH
#   startpraat LOG SCRIPT ARG...
#                       starts one of the installed Praat scripts in the
#                       background (its pid in `pid`, which the caller
#                       empties once it has waited for it), its output into
#                       LOG.out and LOG.err
#   reportpraat LOG STATUS
#                       Praat's info lines from LOG on standard error and,
#                       when it failed (STATUS not 0), its message as
#                       "program: MESSAGE"; returns 1 when it failed
#   runpraat SCRIPT ARG...
#                       both in one, waiting for it; meanwhile, on a
#                       terminal, the function named in `watch` (if any)
#                       is called four times a second
#   progress TEXT       TEXT as a status line on standard error, when that
#                       is a terminal (an empty TEXT clears it)
#   output TEXT         TEXT and a line break on standard output; when that
#                       cannot be written, "program: cannot write standard
#                       output: REASON", status 1, and on a closed pipe a
#                       quiet end with status 141, as SIGPIPE ends a program
#   shown PATH          PATH as the user names it: relative to the current
#                       folder when it lies below it
#   writefault FILE [WORDS]
#                       why FILE cannot be written, in the system's words
#                       (WORDS when the system does not say)
#   movefile FROM TO NAME
#                       renames the file FROM over TO in the same file
#                       system, so that TO is either as it was or whole;
#                       when it cannot, "program: cannot write NAME:
#                       REASON" and returns 1
#
# A Praat that fails to write a file says so, but not why: reportpraat
# then says "program: cannot write NAME: REASON", NAME shown through the
# function named in `writtenas` (if any), which maps a file Praat writes
# aside to the one the user will find.
#
# Praat runs without reading or writing the user's preferences, so that
# several at a time never race on them and every user gets the same bytes.

fail() {
  progress ""
  printf '%s: %s\n' "$program" "$*" >&2
  exit 1
}

usageerror() {
  printf '%s: %s\n%s\n' "$program" "$*" "$usage" >&2
  exit 2
}

findpraat() {
  praat=${CURVORO_PRAAT:-praat}
  command -v "$praat" > /dev/null 2>&1 ||
    fail "Praat is not installed (or not on the PATH): install it (on Debian: apt install praat), or set CURVORO_PRAAT to the Praat program"
}

startpraat() {
  local log=$1 script=$2
  shift 2
  "$praat" --no-pref-files --no-plugins --run "$scripts/$script" "$@" > "$log.out" 2> "$log.err" &
  pid=$!
}

reportpraat() {
  local log=$1 status=$2 file
  progress ""
  cat "$log.out" >&2
  if [ "$status" -eq 0 ]; then
    cat "$log.err" >&2
  elif file=$(praatwrite "$log.err"); then
    printf '%s: cannot write %s: %s\n' "$program" "$(shown "$("${writtenas:-shown}" "$file")")" \
      "$(writefault "$file" "$(sed -n 's/^Error: \(.*\) “.*$/\1/p' "$log.err" | head -n 1)")" >&2
  else
    # Praat's own lines around a script's message say nothing more.
    sed -e '/^Script exited\.$/d' -e '/^Script “.*” not completed\.$/d' \
      -e '/^Praat: script command <<.*>> not completed\.$/d' -e '/^$/d' \
      -e "s/^Error: /$program: /" "$log.err" >&2
  fi
  rm -f "$log.out" "$log.err"
  [ "$status" -eq 0 ]
}

# The file whose writing failed, as Praat's message ERRORS names it in its
# words for a file it could not create, write or close; fails for any
# other message.
praatwrite() {
  local file
  file=$(sed -n -e 's/.*\(Cannot create file\|Cannot create directory\|Error closing file\|not saved to\|not written to [a-z ]*file\) “\(.*\)”.*/\2/p' "$1" |
    head -n 1)
  [ -n "$file" ] && printf '%s\n' "$file"
}

runpraat() {
  local log status=0
  log=$(mktemp)
  startpraat "$log" "$@"
  while [ -t 2 ] && [ -n "${watch:-}" ] && kill -0 "$pid" 2> /dev/null; do
    "$watch"
    sleep 0.25
  done
  wait "$pid" || status=$?
  pid=""
  rm -f "$log"
  reportpraat "$log" "$status"
}

progressing=0
progress() {
  [ -t 2 ] || return 0
  if [ -n "$1" ]; then
    printf '\r%s: %s\033[K' "$program" "$1" >&2
    progressing=1
  elif [ "$progressing" -eq 1 ]; then
    printf '\r\033[K' >&2
    progressing=0
  fi
}

output() {
  local said="" status=0
  # Standard output closed altogether cannot even be duplicated.
  { said=$(printf '%s\n' "$1" 2>&1 >&3); } 2> /dev/null 3>&1 || status=$?
  ((status != 0)) || return 0
  # SIGPIPE ended the writing, or it is ignored and the write said so.
  [ "$status" -ne 141 ] && [[ $said != *"Broken pipe"* ]] || exit 141
  [ -n "$said" ] || said="Bad file descriptor"
  fail "cannot write standard output: ${said##*: }"
}

shown() {
  local path=$1 here
  for here in "$PWD" "$(pwd -P)"; do
    case $path in "$here"/?*) printf '%s\n' "${path#"$here"/}"; return ;; esac
  done
  printf '%s\n' "$path"
}

# The system's words come from trying the same: a file beside FILE, written
# with more than a small file needs and removed again.
writefault() {
  local file=$1 folder said probe
  folder=$(dirname -- "$file")
  if [ -d "$file" ] && [ ! -L "$file" ]; then
    echo "Is a directory"
  elif [ -e "$file" ] && [ ! -w "$file" ]; then
    echo "Permission denied"
  elif [ ! -e "$folder" ]; then
    echo "No such file or directory"
  elif [ ! -d "$folder" ]; then
    echo "Not a directory"
  else
    probe=$folder/.curvoro-probe-$$
    said=$({ head -c 65536 /dev/zero > "$probe"; } 2>&1) && said=""
    rm -f -- "$probe"
    if [ -n "$said" ]; then
      echo "${said##*: }"
    else
      echo "${2:-the write failed}"
    fi
  fi
}

movefile() {
  local said
  if [ -d "$2" ] && [ ! -L "$2" ]; then
    printf '%s: cannot write %s: Is a directory\n' "$program" "$3" >&2
    return 1
  fi
  said=$(mv -f -T -- "$1" "$2" 2>&1) && return 0
  printf '%s: cannot write %s: %s\n' "$program" "$3" "${said##*: }" >&2
  return 1
}
