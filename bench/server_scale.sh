#!/usr/bin/env bash
# Many distinct cards: kelvo-server's ?bizcard= for one hot card against
# requests for random users of N accounts, each with a card of its own,
# measured with wrk (64 connections), beside nginx serving the card as a
# static file when nginx is installed. The runs alternate (nginx, hot,
# random) for ROUNDS rounds (default 5) of SECONDS_PER_RUN seconds (default
# 5) and the medians are printed: requests/s, p99, the server's CPU time per
# request, the random/hot ratio and the server's resident memory after the
# last random run. With two cores or more the server and nginx (one worker
# a core) run on one half of the cores and wrk on the other. Pinned so, the
# random run is bound by wrk's own core, which reads every answer from
# memory the caches of neither core hold; the server's CPU per request
# shows what the server itself spends.
#
# The accounts are filled through the store's bulk path (bench_fill_store):
# registering through the protocol costs an Argon2id hash per account, which
# would take hours for 100,000. The cards differ per user by a comment block.
#
#   bench/server_scale.sh [N] [sqlite|postgresql] [BUILD_DIR]
#        N: accounts (default 10000); postgresql runs on a throwaway cluster
#        (scripts/pg-test-cluster.sh). Needs wrk (Debian: wrk).
#   CACHE_MB (default 64) is the server's --cache-mb, DISK_CACHE_MB (default
#   4096) its --disk-cache-mb, in a folder of the scratch one. WARMUP_SECONDS
#   (default: a second for every 10,000 accounts, at least 5) runs random
#   users that long, unmeasured, before the rounds: the caches take a card
#   on its second request, so this is what a server that has been running a
#   while serves. WARMUP_SECONDS=0 measures from a cold start. With nginx
#   installed, nginx also serves a file of its own for each user (N files
#   in the scratch folder), asked for at random: the rate a static file
#   server reaches here; NGINX_FILES=0 leaves that out.
set -euo pipefail

BENCH=server_scale
. "$(dirname "$0")/server_common.sh"
N="${1:-10000}"
BACKEND="${2:-sqlite}"
find_build "${3:-}"
ROUNDS="${ROUNDS:-5}"
SECONDS_PER_RUN="${SECONDS_PER_RUN:-5}"
CACHE_MB="${CACHE_MB:-64}"
DISK_CACHE_MB="${DISK_CACHE_MB:-4096}"
NGINX_FILES="${NGINX_FILES:-1}"
WARMUP_SECONDS="${WARMUP_SECONDS:-$(( N / 10000 > 5 ? N / 10000 : 5 ))}"
[ -x "$SERVER" ] || MISSING+=("kelvo-server (cmake --build BUILD --target kelvo-server bench_fill_store)")
[ -x "$FILL" ] || MISSING+=("bench_fill_store")
[ -n "$WRK" ] || MISSING+=("wrk")
check_missing

on_exit() {
  [ "$BACKEND" = postgresql ] && bash "$ROOT/scripts/pg-test-cluster.sh" stop "$TMP/pg"
}

case "$BACKEND" in
sqlite) DATABASE="sqlite:$TMP/data/kelvo.sqlite3" ;;
postgresql)
  bash "$ROOT/scripts/pg-test-cluster.sh" start "$TMP/pg"
  /usr/lib/postgresql/*/bin/createdb -h "$TMP/pg" -U kelvo kelvo
  DATABASE="postgresql:///kelvo?host=$TMP/pg&user=kelvo"
  ;;
*) echo "server_scale: backend is sqlite or postgresql" >&2; exit 2 ;;
esac

python3 "$ROOT/bench/card_gif.py" "$TMP/card.gif" BENCHUSER
start=$(date +%s.%N)
"$FILL" "$DATABASE" "$N" "$TMP/card.gif" BENCH
fill=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')

pin_halves
mkdir -p "$TMP/disk-cache"
SPORT="$(free_port)"
"${ON_SERVER[@]}" "$SERVER" --listen 127.0.0.1 --port "$SPORT" --database "$DATABASE" --quiet \
  --max-connections-per-client 1024 --cache-mb "$CACHE_MB" \
  --disk-cache-mb "$DISK_CACHE_MB" --disk-cache-dir "$TMP/disk-cache" 2>"$TMP/server.log" &
SPID=$!
PIDS+=($SPID)
wait_for "http://127.0.0.1:$SPORT/"
curl -sf -o /dev/null "http://127.0.0.1:$SPORT/?bizcard=BENCH$((N - 1))" ||
  { echo "server_scale: the filled cards are not served" >&2; cat "$TMP/server.log" >&2; exit 1; }

write_card_requests "$N"

targets=(hot random)
declare -A url=([hot]="http://127.0.0.1:$SPORT/" [random]="http://127.0.0.1:$SPORT/")
declare -A opts=([hot]="-s $TMP/hot.lua" [random]="-s $TMP/random.lua")
declare -A label=([nginx]="nginx static file" [hot]="one hot card" [random]="random users of $N")
if [ -n "$NGINX" ]; then
  serve_static_card
  targets=(nginx hot random)
  url[nginx]="http://127.0.0.1:$NPORT/card.gif"
  opts[nginx]=""
  if [ "$NGINX_FILES" != 0 ]; then
    # nginx serving a file of its own for each user, the files differing
    # as the filled cards do: what a static file server reaches for random
    # users with this machine and this load generator.
    python3 - "$TMP/card.gif" "$TMP/www/users" "$N" <<'PY'
import os, sys
card, folder, n = open(sys.argv[1], "rb").read(), sys.argv[2], int(sys.argv[3])
os.makedirs(folder)
for i in range(n):
    mark = b"BENCH%d" % i
    with open(os.path.join(folder, "%d.gif" % i), "wb") as f:
        f.write(card[:-1] + b"\x21\xfe" + bytes([len(mark)]) + mark + b"\x00;")
PY
    cat >"$TMP/files.lua" <<LUA
math.randomseed(os.time())
request = function()
  return wrk.format("GET", "/users/" .. math.random(0, $((N - 1))) .. ".gif")
end
LUA
    targets=(nginx files hot random)
    url[files]="http://127.0.0.1:$NPORT/"
    opts[files]="-s $TMP/files.lua"
    label[files]="nginx, random files of $N"
  fi
fi

echo "$(nproc) cores, $PINNING; $N accounts in $BACKEND, filled in ${fill} s through the store's bulk path;" \
  "card $(stat -c %s "$TMP/card.gif") bytes; --cache-mb $CACHE_MB --disk-cache-mb $DISK_CACHE_MB;" \
  "warm-up ${WARMUP_SECONDS} s"
echo "medians of $ROUNDS alternating runs of ${SECONDS_PER_RUN} s each, wrk 64 connections"
if [ "$WARMUP_SECONDS" -gt 0 ]; then
  # shellcheck disable=SC2086 # the options are words
  SECONDS_PER_RUN="$WARMUP_SECONDS" measure "${url[random]}" ${opts[random]} >/dev/null
fi
# The server's user and system CPU time so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$SPID/stat"; }
TICK="$(getconf CLK_TCK)"
declare -A rates p99s errs cpus
for _ in $(seq "$ROUNDS"); do
  for t in "${targets[@]}"; do
    before="$(cpu_ticks)"
    # shellcheck disable=SC2086 # the options are words
    read -r r p e <<<"$(measure "${url[$t]}" ${opts[$t]})"
    rates[$t]+="$r "
    p99s[$t]+="$p "
    [ "$e" = none ] || errs[$t]+="$e"
    [ "${t:0:5}" = nginx ] || [ "$t" = files ] ||
      cpus[$t]+="$(awk -v c="$(($(cpu_ticks) - before))" -v k="$TICK" -v r="$r" -v s="${SECONDS_PER_RUN}" \
        'BEGIN { printf "%.2f", c / k * 1e6 / (r * s) }') "
  done
done
printf '%-28s %12s %10s  %12s  %s\n' "target" "requests/s" "p99" "server CPU" "errors"
for t in "${targets[@]}"; do
  cpu="-"
  # shellcheck disable=SC2086
  [ -n "${cpus[$t]:-}" ] && cpu="$(median ${cpus[$t]}) us/req"
  # shellcheck disable=SC2086
  printf '%-28s %12.0f %8.2fms  %12s  %s\n' "${label[$t]}" "$(median ${rates[$t]})" "$(median ${p99s[$t]})" "$cpu" \
    "${errs[$t]:-none}"
done
# RssAnon is the server's own memory; RssFile the mapped database pages,
# which belong to the kernel's page cache (as do the disk cache's files).
mem="$(awk '/^RssAnon:|^RssFile:/ {printf "%s %.0f MB ", $1, $2 / 1024}' "/proc/$SPID/status")"
if [ -n "${rates[files]:-}" ]; then
  # shellcheck disable=SC2086
  awk -v r="$(median ${rates[files]})" -v h="$(median ${rates[nginx]})" \
    'BEGIN { printf "nginx, random files / one file: %.2f\n", r / h }'
fi
# shellcheck disable=SC2086
awk -v r="$(median ${rates[random]})" -v h="$(median ${rates[hot]})" -v m="$mem" \
  -v cr="$(median ${cpus[random]})" -v ch="$(median ${cpus[hot]})" \
  'BEGIN { printf "random / hot: %.2f in requests/s, %.2f in server CPU per request; server memory after the random runs: %s\n", r / h, ch / cr, m }'
