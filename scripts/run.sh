#!/usr/bin/env bash
# Installs what is missing, builds, starts the reference service on loopback
# and then the program pointed at it; the service stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: run it as  xvfb-run -a bash scripts/run.sh  (or from a desktop session)." >&2
  exit 1
fi

port=${KELVO_PORT:-8642}
data=${KELVO_SERVER_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/kelvo/server}
server=build/release/server/kelvo-server
server_pid=""
if [ -x "$server" ]; then
  mkdir -p "$data"
  "$server" --listen 127.0.0.1 --port "$port" --data "$data" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
  export KELVO_SERVICE_URL="http://127.0.0.1:$port/"
fi
build/release/src/app/kelvo "$@"
