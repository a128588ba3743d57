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
  local log=$1 status=$2
  progress ""
  cat "$log.out" >&2
  if [ "$status" -eq 0 ]; then
    cat "$log.err" >&2
  else
    # Praat's own lines around a script's message say nothing more.
    sed -e '/^Script exited\.$/d' -e '/^Script “.*” not completed\.$/d' \
      -e '/^Praat: script command <<.*>> not completed\.$/d' -e '/^$/d' \
      -e "s/^Error: /$program: /" "$log.err" >&2
  fi
  rm -f "$log.out" "$log.err"
  [ "$status" -eq 0 ]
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
