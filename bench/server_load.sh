#!/usr/bin/env bash
# Load benchmark: kelvo-server's ?bizcard= against nginx serving the same GIF
# as a static file, both on 127.0.0.1, measured with wrk at 64 and 256
# connections for 10 s each. Prints requests/s and p99 latency for both and
# the ratio. Needs wrk and nginx (Debian: wrk, nginx-light).
#
#   bench/server_load.sh [BUILD_DIR]      (default: build/release, else build)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-}"
if [ -z "$BUILD" ]; then
  for b in "$ROOT/build/release" "$ROOT/build"; do
    [ -x "$b/server/kelvo-server" ] && BUILD="$b" && break
  done
fi
SERVER="$BUILD/server/kelvo-server"
CLI="$BUILD/src/cli/kelvo-cli"
NGINX="$(command -v nginx || true)"
[ -z "$NGINX" ] && [ -x /usr/sbin/nginx ] && NGINX=/usr/sbin/nginx
WRK="$(command -v wrk || true)"

missing=()
[ -x "$SERVER" ] || missing+=("kelvo-server (build it: cmake --build BUILD --target kelvo-server kelvo-cli)")
[ -x "$CLI" ] || missing+=("kelvo-cli")
[ -n "$NGINX" ] || missing+=("nginx (sudo apt-get install nginx-light)")
[ -n "$WRK" ] || missing+=("wrk (sudo apt-get install wrk)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "server_load: missing:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 2
fi

TMP="$(mktemp -d)"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# A card GIF of about 20 KB carrying the mark line of BENCHUSER.
python3 "$ROOT/bench/card_gif.py" "$TMP/card.gif" BENCHUSER

SPORT="$(free_port)"
# wrk opens all its connections from one address.
"$SERVER" --listen 127.0.0.1 --port "$SPORT" --data "$TMP/data" --quiet --max-connections-per-client 1024 2>"$TMP/server.log" &
PIDS+=($!)
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$SPORT/" && break
  sleep 0.05
done
H="$("$CLI" scramble --key BENCHUSER benchpass1)"
curl -s "http://127.0.0.1:$SPORT/?register=BENCHUSER&id=$H&fc=1" | grep -q '^BENCHUSER' ||
  { echo "server_load: registration failed" >&2; exit 1; }
curl -s -H 'Content-Type: application/x-www-form-urlencoded' --data-binary @"$TMP/card.gif" \
  "http://127.0.0.1:$SPORT/?gifimage=BENCHUSER&id=$H" | grep -qx 'BENCHUSER' ||
  { echo "server_load: card upload refused" >&2; exit 1; }

NPORT="$(free_port)"
mkdir -p "$TMP/www"
cp "$TMP/card.gif" "$TMP/www/card.gif"
sed -e "s|@PORT@|$NPORT|" -e "s|@ROOT@|$TMP/www|" -e "s|@TMP@|$TMP|g" "$ROOT/bench/nginx.conf" >"$TMP/nginx.conf"
"$NGINX" -p "$TMP" -c "$TMP/nginx.conf" 2>"$TMP/nginx.out" &
PIDS+=($!)
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$NPORT/card.gif" && break
  sleep 0.05
done
cmp -s <(curl -s "http://127.0.0.1:$SPORT/?bizcard=BENCHUSER") "$TMP/card.gif" ||
  { echo "server_load: kelvo-server does not serve the uploaded card" >&2; exit 1; }

echo "GIF: $(stat -c %s "$TMP/card.gif") bytes; $(nproc) cores"
printf '%-14s %5s %12s %10s\n' "target" "conns" "requests/s" "p99"
# Prints "requests/s p99_ms" for one run.
measure() {
  local url="$1" conns="$2" out rps p99
  out="$("$WRK" -t 2 -c "$conns" -d 10s --timeout 5s --latency "$url")"
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  # wrk prints units (us, ms, s); convert p99 to milliseconds.
  p99="$(awk -v v="$p99" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /ms$/) n += 0; else if (v ~ /s$/) n *= 1000; printf "%.2f", n }')"
  echo "$rps $p99"
}
for c in 64 256; do
  read -r nr np <<<"$(measure "http://127.0.0.1:$NPORT/card.gif" "$c")"
  read -r kr kp <<<"$(measure "http://127.0.0.1:$SPORT/?bizcard=BENCHUSER" "$c")"
  printf '%-14s %5s %12.0f %8sms\n' "nginx" "$c" "$nr" "$np"
  printf '%-14s %5s %12.0f %8sms\n' "kelvo-server" "$c" "$kr" "$kp"
  awk -v k="$kr" -v n="$nr" -v kp="$kp" -v np="$np" -v c="$c" \
    'BEGIN { printf "ratio c=%s: requests/s %.2f, p99 %.2f (kelvo-server / nginx)\n", c, k / n, kp / np }'
done
