#!/usr/bin/env bash
# Load benchmark: kelvo-server's ?bizcard= against nginx serving the same GIF
# as a static file, both on 127.0.0.1, measured with wrk at 64 and 256
# connections for 10 s each (with two cores or more the servers on one half
# of the cores, wrk on the other). Prints requests/s and p99 latency for both and
# the ratio. Needs wrk and nginx (Debian: wrk, nginx-light).
#
#   bench/server_load.sh [BUILD_DIR]      (default: build/release, else build)
set -euo pipefail

BENCH=server_load
. "$(dirname "$0")/server_common.sh"
find_build "${1:-}"
[ -x "$SERVER" ] || MISSING+=("kelvo-server (build it: cmake --build BUILD --target kelvo-server kelvo-cli)")
[ -x "$CLI" ] || MISSING+=("kelvo-cli")
[ -n "$NGINX" ] || MISSING+=("nginx")
[ -n "$WRK" ] || MISSING+=("wrk")
check_missing
pin_halves

# A card GIF of about 20 KB carrying the mark line of BENCHUSER.
python3 "$ROOT/bench/card_gif.py" "$TMP/card.gif" BENCHUSER

SPORT="$(free_port)"
# wrk opens all its connections from one address.
"${ON_SERVER[@]}" "$SERVER" --listen 127.0.0.1 --port "$SPORT" --data "$TMP/data" --quiet --max-connections-per-client 1024 2>"$TMP/server.log" &
PIDS+=($!)
wait_for "http://127.0.0.1:$SPORT/"
H="$("$CLI" scramble --key BENCHUSER benchpass1)"
curl -s "http://127.0.0.1:$SPORT/?register=BENCHUSER&id=$H&fc=1" | grep -q '^BENCHUSER' ||
  { echo "server_load: registration failed" >&2; exit 1; }
curl -s -H 'Content-Type: application/x-www-form-urlencoded' --data-binary @"$TMP/card.gif" \
  "http://127.0.0.1:$SPORT/?gifimage=BENCHUSER&id=$H" | grep -qx 'BENCHUSER' ||
  { echo "server_load: card upload refused" >&2; exit 1; }

serve_static_card
cmp -s <(curl -s "http://127.0.0.1:$SPORT/?bizcard=BENCHUSER") "$TMP/card.gif" ||
  { echo "server_load: kelvo-server does not serve the uploaded card" >&2; exit 1; }

echo "GIF: $(stat -c %s "$TMP/card.gif") bytes; $(nproc) cores, $PINNING"
printf '%-14s %5s %12s %10s\n' "target" "conns" "requests/s" "p99"
for c in 64 256; do
  read -r nr np _ <<<"$(CONNS=$c measure "http://127.0.0.1:$NPORT/card.gif")"
  read -r kr kp _ <<<"$(CONNS=$c measure "http://127.0.0.1:$SPORT/?bizcard=BENCHUSER")"
  printf '%-14s %5s %12.0f %8sms\n' "nginx" "$c" "$nr" "$np"
  printf '%-14s %5s %12.0f %8sms\n' "kelvo-server" "$c" "$kr" "$kp"
  awk -v k="$kr" -v n="$nr" -v kp="$kp" -v np="$np" -v c="$c" \
    'BEGIN { printf "ratio c=%s: requests/s %.2f, p99 %.2f (kelvo-server / nginx)\n", c, k / n, kp / np }'
done
