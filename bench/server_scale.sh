#!/usr/bin/env bash
# Many distinct cards: kelvo-server's ?bizcard= for one hot card against
# requests for random users of N accounts, each with a card of its own,
# measured with wrk (64 connections, 10 s each), beside nginx serving the
# card as a static file when nginx is installed. Prints requests/s, p99, the
# random/hot ratio and the server's resident memory after the random run.
#
# The accounts are filled through the store's bulk path (bench_fill_store):
# registering through the protocol costs an Argon2id hash per account, which
# would take hours for 100,000. The cards differ per user by a comment block.
#
#   bench/server_scale.sh [N] [sqlite|postgresql] [BUILD_DIR]
#        N: accounts (default 10000); postgresql runs on a throwaway cluster
#        (scripts/pg-test-cluster.sh). Needs wrk (Debian: wrk).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
N="${1:-10000}"
BACKEND="${2:-sqlite}"
BUILD="${3:-}"
if [ -z "$BUILD" ]; then
  for b in "$ROOT/build/release" "$ROOT/build"; do
    [ -x "$b/server/kelvo-server" ] && BUILD="$b" && break
  done
fi
SERVER="$BUILD/server/kelvo-server"
FILL="$BUILD/bench/bench_fill_store"
NGINX="$(command -v nginx || true)"
[ -z "$NGINX" ] && [ -x /usr/sbin/nginx ] && NGINX=/usr/sbin/nginx
WRK="$(command -v wrk || true)"
missing=()
[ -x "$SERVER" ] || missing+=("kelvo-server (cmake --build BUILD --target kelvo-server bench_fill_store)")
[ -x "$FILL" ] || missing+=("bench_fill_store")
[ -n "$WRK" ] || missing+=("wrk (bash scripts/install-deps.sh --bench)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "server_scale: missing:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 2
fi

TMP="$(mktemp -d)"
chmod 0755 "$TMP"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ "$BACKEND" = postgresql ] && bash "$ROOT/scripts/pg-test-cluster.sh" stop "$TMP/pg" || true
  rm -rf "$TMP"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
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

SPORT="$(free_port)"
"$SERVER" --listen 127.0.0.1 --port "$SPORT" --database "$DATABASE" --quiet \
  --max-connections-per-client 1024 2>"$TMP/server.log" &
SPID=$!
PIDS+=($SPID)
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$SPORT/" && break
  sleep 0.05
done
curl -sf -o /dev/null "http://127.0.0.1:$SPORT/?bizcard=BENCH$((N - 1))" ||
  { echo "server_scale: the filled cards are not served" >&2; cat "$TMP/server.log" >&2; exit 1; }

# Both kelvo-server runs make their requests in the same Lua function, so
# that wrk's own cost is the same: one hot user, or any of the N.
for run in hot:0 random:$((N - 1)); do
  cat >"$TMP/${run%%:*}.lua" <<LUA
math.randomseed(os.time())
request = function()
  return wrk.format("GET", "/?bizcard=BENCH" .. math.random(0, ${run#*:}))
end
LUA
done

. "$ROOT/bench/wrk_measure.sh"

echo "$(nproc) cores; $N accounts in $BACKEND, filled in ${fill} s through the store's bulk path;" \
  "card $(stat -c %s "$TMP/card.gif") bytes; --cache-mb 64 (default)"
printf '%-28s %12s %10s  %s\n' "target" "requests/s" "p99" "errors"
if [ -n "$NGINX" ]; then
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
  read -r nr np ne <<<"$(measure "http://127.0.0.1:$NPORT/card.gif")"
  printf '%-28s %12.0f %8sms  %s\n' "nginx static file" "$nr" "$np" "$ne"
fi
read -r hr hp he <<<"$(measure "http://127.0.0.1:$SPORT/" -s "$TMP/hot.lua")"
printf '%-28s %12.0f %8sms  %s\n' "one hot card" "$hr" "$hp" "$he"
read -r rr rp re <<<"$(measure "http://127.0.0.1:$SPORT/" -s "$TMP/random.lua")"
printf '%-28s %12.0f %8sms  %s\n' "random users of $N" "$rr" "$rp" "$re"
# RssAnon is the server's own memory; RssFile the mapped database pages,
# which belong to the kernel's page cache.
mem="$(awk '/^RssAnon:|^RssFile:/ {printf "%s %.0f MB ", $1, $2 / 1024}' "/proc/$SPID/status")"
awk -v r="$rr" -v h="$hr" -v m="$mem" \
  'BEGIN { printf "random / hot: %.2f; server memory after the random run: %s\n", r / h, m }'
