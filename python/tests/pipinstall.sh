#!/bin/sh
# pipinstall.sh PYTHON SOURCE EXAMPLES
# The module as a user installs it from a clone: a virtual environment with
# the system's packages, pip install --no-build-isolation --no-index (Debian's
# packages alone, no registry), then a fit of the bundled rising example
# from outside the tree, which must give the stored result's bytes.
set -eu
python=$1
source=$(cd "$2" && pwd)
examples=$(cd "$3" && pwd)
. "$source/tests/support/needs.sh"
"$python" -c 'import venv, ensurepip, setuptools, wheel, pybind11, numpy' 2>/dev/null ||
  skiporfail "$python lacks venv, setuptools, wheel, pybind11 or numpy (Debian packages python3-venv python3-setuptools python3-wheel python3-pybind11 python3-numpy)"

work=$(mktemp -d /tmp/curvoro-pip-XXXXXX)
trap 'rm -rf "$work"' EXIT
# A clone's files, without any build folder.
mkdir "$work/clone"
(cd "$source" && tar --exclude=./build --exclude='*.egg-info' -cf - .) | (cd "$work/clone" && tar -xf -)

"$python" -m venv --system-site-packages "$work/venv"
# The other tests run beside this build: a few jobs, unless told otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
"$work/venv/bin/pip" install --quiet --no-build-isolation --no-index "$work/clone" > "$work/pip.log" 2>&1 ||
  { cat "$work/pip.log"; exit 1; }
cd "$work"
"$work/venv/bin/python" - "$examples" "$source/tests/golden/rising.output" <<'PY'
import sys
from pathlib import Path

import curvoro

assert Path(curvoro.__file__).is_relative_to(Path(sys.prefix)), curvoro.__file__
assert curvoro.fit_run(Path(sys.argv[1]) / "rising").output_text() == Path(sys.argv[2]).read_text()
assert curvoro.read_table.__doc__ and Path(curvoro.__file__).with_name("read_fits_pandas.py").exists()
assert Path(curvoro.__file__).with_name("__init__.pyi").exists()
print("installed", curvoro.__version__, "in", sys.prefix)
PY
