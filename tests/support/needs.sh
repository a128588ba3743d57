# Sourced by the tests that drive outside programs.
# needs "PACKAGES" PROGRAM...: every PROGRAM must be on the PATH. A missing
# one fails the test or, when the run allows skips (CURVORO_ALLOW_SKIPS=1,
# tools/check --allow-skips), skips it: status 77, which ctest counts as
# skipped, after a line saying why.
skiporfail() {
  echo "Skipped: $1"
  [ "${CURVORO_ALLOW_SKIPS:-}" = 1 ] && exit 77
  exit 1
}

needs() {
  packages=$1
  shift
  for program in "$@"; do
    command -v "$program" >/dev/null 2>&1 || skiporfail "$program is not installed (Debian packages $packages)"
  done
}
