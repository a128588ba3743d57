#!/bin/sh
# lintmanual.sh PAGE...: every manual page must pass mandoc's checks at the
# warning level. Where mandoc is missing it fails, or is skipped (77) when
# skips are allowed (CURVORO_ALLOW_SKIPS=1, tools/check --allow-skips).
command -v mandoc >/dev/null 2>&1 || {
  echo "Skipped: mandoc is not installed (Debian package mandoc)"
  [ "${CURVORO_ALLOW_SKIPS:-}" = 1 ] && exit 77
  exit 1
}
mandoc -Tlint -Wwarning "$@"
