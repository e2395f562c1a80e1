# Sourced by the server benchmark scripts (server_load.sh, server_scale.sh,
# service_nodes.sh) after `set -euo pipefail`, with BENCH set to the
# script's name for messages. Gives:
#   find_build [DIR]   BUILD (DIR, else build/release, else build), SERVER,
#                      FILL (bench_fill_store), CLI (kelvo-cli)
#   NGINX, WRK         the programs, empty when not installed
#   MISSING + check_missing   exits listing what is missing
#   TMP, PIDS          a scratch folder removed on exit; processes ended on
#                      exit (then the script's own on_exit, if it has one)
#   free_port, wait_for URL
#   pin_halves         with two cores or more: ON_SERVER runs a command on
#                      the first half of the cores this shell may use, ON_LOAD
#                      on the other half; PINNING says which. PIN=0 leaves
#                      everything unpinned, for comparing with figures taken
#                      so
#   serve_static_card  nginx (one worker a server core, on ON_SERVER) serving
#                      $TMP/card.gif at http://127.0.0.1:$NPORT/card.gif
#   write_card_requests N   $TMP/hot.lua asks for BENCH0, $TMP/random.lua
#                      for any of BENCH0 .. BENCH(N-1): the same Lua
#                      function, so that wrk's own cost is the same
#   measure URL [wrk options...]   one wrk run (on ON_LOAD), prints
#                      "requests/s p99_ms errors"; CONNS (default 64) and
#                      SECONDS_PER_RUN (default 10) shape it
#   median N...        the median of the numbers

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

find_build() {
  BUILD="${1:-}"
  if [ -z "$BUILD" ]; then
    for b in "$ROOT/build/release" "$ROOT/build"; do
      [ -x "$b/server/kelvo-server" ] && BUILD="$b" && break
    done
  fi
  SERVER="$BUILD/server/kelvo-server"
  FILL="$BUILD/bench/bench_fill_store"
  CLI="$BUILD/src/cli/kelvo-cli"
}

NGINX="$(command -v nginx || true)"
[ -z "$NGINX" ] && [ -x /usr/sbin/nginx ] && NGINX=/usr/sbin/nginx
WRK="$(command -v wrk || true)"

MISSING=()
check_missing() {
  if [ ${#MISSING[@]} -gt 0 ]; then
    echo "$BENCH: missing (bash scripts/install-deps.sh --bench):" >&2
    printf '  %s\n' "${MISSING[@]}" >&2
    exit 2
  fi
}

TMP="$(mktemp -d)"
chmod 0755 "$TMP"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if declare -F on_exit >/dev/null; then on_exit || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

wait_for() {
  for _ in $(seq 200); do
    curl -sk -o /dev/null "$1" && return 0
    sleep 0.05
  done
  echo "$BENCH: $1 does not answer" >&2
  return 1
}

# Unpinned, the scheduler moves the server and wrk between the cores and
# the figures of one setup swing by a factor of two from run to run.
ON_SERVER=()
ON_LOAD=()
SERVER_CORES="$(nproc)"
PINNING="not pinned"
pin_halves() {
  local cpus half
  read -r -a cpus <<<"$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')"
  [ "${PIN:-1}" != 0 ] && [ ${#cpus[@]} -ge 2 ] && command -v taskset >/dev/null || return 0
  half=$((${#cpus[@]} / 2))
  local server load
  server="$(IFS=,; echo "${cpus[*]:0:half}")"
  load="$(IFS=,; echo "${cpus[*]:half}")"
  ON_SERVER=(taskset -c "$server")
  ON_LOAD=(taskset -c "$load")
  SERVER_CORES="$half"
  PINNING="pinned: servers on cores $server, wrk on $load"
}

measure() {
  local url="$1" out rps p99 errors
  shift
  out="$("${ON_LOAD[@]}" "$WRK" -t 2 -c "${CONNS:-64}" -d "${SECONDS_PER_RUN:-10}s" --timeout 5s --latency "$@" "$url")"
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  # wrk prints units (us, ms, s); p99 in milliseconds.
  p99="$(awk -v v="$p99" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /ms$/) n += 0; else if (v ~ /s$/) n *= 1000; printf "%.2f", n }')"
  errors="$(awk '/Non-2xx|Socket errors/ {sub(/^ */, ""); gsub(/ /, "_"); printf "%s;", $0}' <<<"$out")"
  echo "$rps $p99 ${errors:-none}"
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

serve_static_card() {
  NPORT="$(free_port)"
  mkdir -p "$TMP/www"
  cp "$TMP/card.gif" "$TMP/www/card.gif"
  sed -e "s|@PORT@|$NPORT|" -e "s|@ROOT@|$TMP/www|" -e "s|@TMP@|$TMP|g" -e "s|@WORKERS@|$SERVER_CORES|" \
    "$ROOT/bench/nginx.conf" >"$TMP/nginx.conf"
  "${ON_SERVER[@]}" "$NGINX" -p "$TMP" -c "$TMP/nginx.conf" 2>"$TMP/nginx.out" &
  PIDS+=($!)
  wait_for "http://127.0.0.1:$NPORT/card.gif"
}

write_card_requests() {
  local run
  for run in hot:0 random:$(($1 - 1)); do
    cat >"$TMP/${run%%:*}.lua" <<LUA
math.randomseed(os.time())
request = function()
  return wrk.format("GET", "/?bizcard=BENCH" .. math.random(0, ${run#*:}))
end
LUA
  done
}
