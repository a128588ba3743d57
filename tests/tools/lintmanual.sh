#!/bin/sh
# lintmanual.sh PAGE...: every manual page must pass mandoc's checks at the
# warning level. Where mandoc is missing it fails, or is skipped (77) when
# skips are allowed (CURVORO_ALLOW_SKIPS=1, tools/check --allow-skips).
. "$(dirname "$0")/../support/needs.sh"
needs mandoc mandoc
mandoc -Tlint -Wwarning "$@"
