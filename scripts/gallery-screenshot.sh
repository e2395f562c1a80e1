#!/usr/bin/env bash
# Takes a picture of the service's template gallery page as a browser shows
# it: starts build/release/server/kelvo-server on a free loopback port with
# a scratch data folder and photographs ?page=1200 with headless Chromium
# (installed by scripts/install-deps.sh --walk).
#
#   scripts/gallery-screenshot.sh [OUT.png]   (default build/release/screenshots/gallery-page.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/release/screenshots/gallery-page.png}
mkdir -p "$(dirname "$out")"
data=$(mktemp -d)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
build/release/server/kelvo-server --port "$port" --data "$data" --quiet &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 50); do
  curl -fs "http://127.0.0.1:$port/" >/dev/null && break
  sleep 0.1
done
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1240,1500 \
  --screenshot="$(realpath "$out")" "http://127.0.0.1:$port/?page=1200" 2>/dev/null
echo "$out"
