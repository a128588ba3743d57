# Sourced: dumpdom PAGE [BUDGET_MS] prints the DOM of PAGE (a file) once it
# has loaded (and BUDGET_MS of virtual time has passed; "real" for none, so
# that the page's clock is the wall clock), as Debian's Chromium renders it headless with a fresh
# profile, no network and no sandbox when run as root (Chromium's sandbox
# refuses root). Local files may read each other, so that a driver page
# can reach into the report it frames. What the pages wrote to their
# consoles (messages, uncaught errors) goes to PAGE.console, one line each.
chromium_program() {
  local candidate
  for candidate in chromium chromium-browser; do
    command -v "$candidate" >/dev/null 2>&1 && { command -v "$candidate"; return 0; }
  done
  return 1
}

dumpdom() {
  local page=$1 budget=${2:-10000} profile status=0
  profile=$(mktemp -d /tmp/curvoro-chromium-XXXXXX)
  local flags=(--headless --disable-gpu --no-first-run --disable-sync --disable-extensions
    --disable-background-networking --disable-component-update --disable-default-apps
    --no-proxy-server --proxy-bypass-list='*' --host-resolver-rules='MAP * ~NOTFOUND'
    --allow-file-access-from-files --user-data-dir="$profile" --enable-logging=stderr --v=0)
  [ "$budget" = real ] || flags+=(--virtual-time-budget="$budget")
  [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
  timeout 120 "$(chromium_program)" "${flags[@]}" --dump-dom "file://$(realpath "$page")" 2>"$profile.log" || status=$?
  grep ':CONSOLE' "$profile.log" > "${page%.html}.console" || true
  if [ "$status" -ne 0 ]; then
    echo "chromium failed ($status):" >&2
    tail -20 "$profile.log" >&2
  fi
  rm -rf "$profile" "$profile.log"
  return "$status"
}
