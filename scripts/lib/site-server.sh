# site-server.sh -- sourced by the browser test, the browser benchmark and the page screenshot: a site folder served on a free port of 127.0.0.1.
#
# Callers use `set -euo pipefail` and stop the server with ws_stop (an EXIT
# trap is the usual place).

WS_PID=""
WS_URL=""

# Serves folder $1 with scripts/serve.py on a port the system picks (port 0),
# logging to $2; sets WS_URL to "http://127.0.0.1:PORT/" once it listens.
# Returns 1, the log on stderr, when it does not start.
ws_start() {
  local folder="$1" log="$2" here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"  # scripts/
  python3 "$here/serve.py" "$folder" 0 >"$log" 2>&1 &
  WS_PID=$!
  for _ in $(seq 300); do
    WS_URL="$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$log" || true)"
    [ -n "$WS_URL" ] && return 0
    kill -0 "$WS_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "the web server did not start:" >&2
  cat "$log" >&2
  return 1
}

ws_stop() {
  if [ -n "$WS_PID" ]; then kill "$WS_PID" 2>/dev/null || true; wait "$WS_PID" 2>/dev/null || true; fi
  WS_PID=""
}
