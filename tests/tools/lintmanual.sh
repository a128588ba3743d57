#!/bin/sh
# lintmanual.sh PAGE...: every manual page must pass mandoc's checks at the
# warning level. Skipped (77) where mandoc is not installed.
command -v mandoc >/dev/null 2>&1 || { echo "mandoc is not installed (Debian package mandoc)"; exit 77; }
mandoc -Tlint -Wwarning "$@"
