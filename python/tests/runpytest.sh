#!/bin/sh
# runpytest.sh PYTHON TESTFILE...
# Runs the module's pytest files with Debian's Python; without pytest,
# numpy or pandas the test fails, or is skipped when skips are allowed.
set -eu
here=$(dirname "$0")
. "$here/../../tests/support/needs.sh"
python=$1
shift
"$python" -c 'import pytest, numpy, pandas' 2>/dev/null ||
  skiporfail "$python lacks pytest, numpy or pandas (Debian packages python3-pytest python3-numpy python3-pandas)"
exec "$python" -m pytest -q -p no:cacheprovider "$@"
