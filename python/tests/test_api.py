"""The package as Python users meet it: its version, keyword arguments,
help texts and type stubs, and the README's example as it stands."""

import ast
import inspect
import pydoc
import subprocess
import sys
from pathlib import Path

import pytest

import curvoro
from conftest import BATCH, SOURCE

FUNCTIONS = ["fit", "fit_run", "fit_utterance", "fit_many", "read_table", "fits_frame", "recommended_ranges",
             "category_label"]


def test_version_is_the_programs():
    done = subprocess.run([BATCH, "--version"], capture_output=True, text=True)
    assert done.stdout == f"curvoro-batch {curvoro.__version__}\n"


def test_options_are_keywords_only_with_the_defaults_help_shows():
    parameters = inspect.signature(curvoro.fit).parameters
    assert [p.kind for p in parameters.values()][:2] == [inspect.Parameter.POSITIONAL_OR_KEYWORD] * 2
    assert all(p.kind == inspect.Parameter.KEYWORD_ONLY for p in list(parameters.values())[2:])
    # The ranges default to those recommended for the data's unit, as
    # curvoro-ranges sets them; for Hz these.
    assert (parameters["unit"].default, parameters["scale"].default) == ("Hz", 1)
    for name in ("slope", "offset", "rate"):
        assert repr(parameters[name].default) == f"recommended_ranges(unit, scale)[{name!r}]"
    assert curvoro.DEFAULT_SLOPE == (-500.0, 500.0)
    assert curvoro.DEFAULT_OFFSET == (-30.0, 30.0)
    assert curvoro.DEFAULT_RATE == (1.0, 150.0)
    text = pydoc.render_doc(curvoro.fit, renderer=pydoc.plaintext)
    assert "unit='Hz'" in text and "unvoiced='refuse'" in text and "Raises ValueError" in text


def test_every_public_name_is_documented():
    for name in FUNCTIONS + ["Result"]:
        assert len(inspect.getdoc(getattr(curvoro, name)) or "") > 40, name
    for name in ["slope", "height", "rate", "curve", "start", "chain", "restart", "output_text"]:
        assert inspect.getdoc(getattr(curvoro.Result, name)), name


def stubs():
    tree = ast.parse(Path(curvoro.__file__).with_suffix(".pyi").read_text())
    functions = {node.name: node for node in tree.body if isinstance(node, ast.FunctionDef)}
    result = next(node for node in tree.body if isinstance(node, ast.ClassDef) and node.name == "Result")
    return functions, {node.name for node in result.body if isinstance(node, ast.FunctionDef)}


def test_the_stubs_follow_the_package():
    functions, members = stubs()
    assert sorted(functions) == sorted(FUNCTIONS)
    for name, node in functions.items():
        parameters = inspect.signature(getattr(curvoro, name)).parameters.values()
        positional = [p.name for p in parameters if p.kind != inspect.Parameter.KEYWORD_ONLY]
        keywords = [p.name for p in parameters if p.kind == inspect.Parameter.KEYWORD_ONLY]
        assert [a.arg for a in node.args.args] == positional, name
        assert [a.arg for a in node.args.kwonlyargs] == keywords, name
    public = {name for name in dir(curvoro.Result) if not name.startswith("_")}
    assert members == public


def test_the_readme_example_runs_as_it_stands():
    example = SOURCE / "python" / "examples" / "pitchtrack.py"
    imports = {node.names[0].name for node in ast.walk(ast.parse(example.read_text()))
               if isinstance(node, (ast.Import, ast.ImportFrom))}
    assert imports == {"numpy", "curvoro"}
    done = subprocess.run([sys.executable, str(example)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    # What the README says it prints: the indented block after "prints".
    readme = (SOURCE / "README.md").read_text()
    block = readme[readme.index("pitchtrack.py)"):].split("\nprints\n\n", 1)[1].split("\n\n", 1)[0]
    shown = [line[4:] for line in block.splitlines()]
    assert len(shown) == 4 and done.stdout.splitlines() == shown


def test_numpy_is_the_only_dependency_but_for_frames():
    # In a process where pandas cannot be imported: everything but the two
    # functions that make frames works.
    code = (
        "import sys\n"
        "sys.modules['pandas'] = None\n"
        "import numpy as np, pickle, curvoro\n"
        "t = np.arange(20) * 0.01\n"
        "v = 200 + 40 * t\n"
        "r = curvoro.fit(t, v)\n"
        "assert pickle.loads(pickle.dumps(r)).output_text() == r.output_text()\n"
        "assert curvoro.fit_many([(t, v)] * 3, threads=2)[2].output_text() == r.output_text()\n"
        "assert curvoro.fit_utterance([(t, v), (t + 0.2, v)])[1].chain == 'carried'\n"
        "try:\n"
        "    curvoro.fits_frame([r])\n"
        "except ImportError:\n"
        "    print('frames need pandas')\n")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert (done.returncode, done.stdout) == (0, "frames need pandas\n"), done.stderr


@pytest.mark.parametrize("unit,scale", [("Hz", 1), ("st", 10)])
def test_recommended_ranges_are_those_curvoro_ranges_sets(unit, scale, tmp_path):
    # curvoro-ranges on a run directory whose data names the unit and scale.
    (tmp_path / "config").write_text("-300 300\n-20 20\n10 80 0\n196 0 0\n")
    (tmp_path / "data").write_text(f"h\nh\nh\nunit: {unit} scale: {scale} reference: 100 Hz floor: 70 Hz ceiling: 300 Hz\n"
                                   "h\nh\n3\n1 a V 0 1\n2 a V 0.01 2\n3 a V 0.02 3\n")
    done = subprocess.run([str(Path(BATCH).with_name("curvoro-ranges")), f"{tmp_path}/"], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    numbers = [float(x) for x in (tmp_path / "config").read_text().split()]
    ranges = curvoro.recommended_ranges(unit, scale=scale)
    assert (ranges["slope"], ranges["offset"], ranges["rate"]) == (tuple(numbers[0:2]), tuple(numbers[2:4]),
                                                                  tuple(numbers[4:6]))
    assert ranges["hold_rate"] == (numbers[6] == 1)
    with pytest.raises(ValueError, match="'Hz' or 'st'"):
        curvoro.recommended_ranges("mel")
