#!/usr/bin/env bash
# The service for many users, measured on this machine: ?bizcard= for random
# users of N accounts through nginx (TLS, the deployed site file) with one
# and with two kelvo-server nodes on one PostgreSQL database, beside nginx
# serving the same GIF as a static file over the same TLS; a hot card with
# two nodes; and sign-in throughput of one node (Argon2id bound: every
# request signs in a different account). wrk, 64 connections, 10 s a run
# (sign-in: 4 connections). All processes share this machine's cores
# (nothing is pinned: nginx, two nodes and PostgreSQL would not fit one half).
#
#   bench/service_nodes.sh [N] [BUILD_DIR]      (N accounts, default 10000)
# Needs nginx, wrk, openssl and PostgreSQL's server
# (bash scripts/install-deps.sh --bench).
set -euo pipefail

BENCH=service_nodes
. "$(dirname "$0")/server_common.sh"
N="${1:-10000}"
find_build "${2:-}"
[ -x "$SERVER" ] || MISSING+=("kelvo-server (cmake --build BUILD --target kelvo-server bench_fill_store)")
[ -x "$FILL" ] || MISSING+=("bench_fill_store")
[ -n "$NGINX" ] || MISSING+=("nginx")
[ -n "$WRK" ] || MISSING+=("wrk")
check_missing
NGINX_PID=""
on_exit() {
  bash "$ROOT/scripts/pg-test-cluster.sh" stop "$TMP/pg"
}

bash "$ROOT/scripts/pg-test-cluster.sh" start "$TMP/pg"
/usr/lib/postgresql/*/bin/createdb -h "$TMP/pg" -U kelvo kelvo
DATABASE="postgresql:///kelvo?host=$TMP/pg&user=kelvo"
python3 "$ROOT/bench/card_gif.py" "$TMP/card.gif" BENCHUSER
"$FILL" "$DATABASE" "$N" "$TMP/card.gif" BENCH "$TMP/ids.txt"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
  -keyout "$TMP/key.pem" -out "$TMP/cert.pem" >/dev/null 2>&1

PORT="$(free_port)"
SPORT="$(free_port)"
NODES=()
for _ in 1 2; do
  p="$(free_port)"
  "$SERVER" --listen 127.0.0.1 --port "$p" --database "$DATABASE" --quiet --trusted-proxy 127.0.0.1 \
    --public-url "https://127.0.0.1:$PORT/" 2>>"$TMP/nodes.log" &
  PIDS+=($!)
  NODES+=("$p")
done
for p in "${NODES[@]}"; do wait_for "http://127.0.0.1:$p/"; done

# nginx with the deployed site file for NODES given, and a static server of
# the card over the same TLS.
start_nginx() {
  local site
  site="$(python3 - "$ROOT" "$TMP" "$PORT" "${NODES[0]}" "${NODES[1]}" <<'PY'
import sys
root, tmp, port, a, b = sys.argv[1:]
s = open(root + "/deploy/nginx/kelvo-site.conf").read()
# The plain-http server only redirects; the benchmark needs no port 80.
s = s[:s.index("server {\n  listen 80;")] + s[s.index("server {\n  listen 443"):]
for old, new in [("  listen [::]:443 ssl http2;\n", ""),
                 ("listen 443 ssl http2;", "listen 127.0.0.1:%s ssl http2;" % port),
                 ("127.0.0.1:8642", "127.0.0.1:" + a), ("127.0.0.1:8643", "127.0.0.1:" + b),
                 ("/etc/letsencrypt/live/card.example.org/fullchain.pem", tmp + "/cert.pem"),
                 ("/etc/letsencrypt/live/card.example.org/privkey.pem", tmp + "/key.pem"),
                 ("/etc/nginx/kelvo/kelvo-proxy.conf", root + "/deploy/nginx/kelvo-proxy.conf")]:
    s = s.replace(old, new)
print(s)
PY
)"
  if [ "$1" = 1 ]; then
    site="$(grep -v "127.0.0.1:${NODES[1]} " <<<"$site")"
  fi
  mkdir -p "$TMP/ngx" "$TMP/www"
  cp "$TMP/card.gif" "$TMP/www/card.gif"
  cat >"$TMP/nginx.conf" <<CONF
daemon off;
worker_processes auto;
pid $TMP/ngx/nginx.pid;
error_log $TMP/ngx/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $TMP/ngx/client_body;
  proxy_temp_path $TMP/ngx/proxy;
  fastcgi_temp_path $TMP/ngx/fastcgi;
  uwsgi_temp_path $TMP/ngx/uwsgi;
  scgi_temp_path $TMP/ngx/scgi;
  types { image/gif gif; }
  keepalive_requests 100000;
$site
  server {
    listen 127.0.0.1:$SPORT ssl http2;
    ssl_certificate $TMP/cert.pem;
    ssl_certificate_key $TMP/key.pem;
    root $TMP/www;
    location / { add_header Cache-Control no-cache; }
  }
}
CONF
  "$NGINX" -p "$TMP/ngx" -c "$TMP/nginx.conf" 2>"$TMP/ngx.out" &
  NGINX_PID=$!
  PIDS+=($NGINX_PID)
  wait_for "https://127.0.0.1:$PORT/"
}
stop_nginx() {
  kill "$NGINX_PID"
  wait "$NGINX_PID" 2>/dev/null || true
  local keep=() p
  for p in "${PIDS[@]}"; do [ "$p" = "$NGINX_PID" ] || keep+=("$p"); done
  PIDS=("${keep[@]}")
  NGINX_PID=""
}

write_card_requests "$N"
# Sign-in: each request a different account, in turn, so that no node has
# the credentials of an earlier request in its memory.
cat >"$TMP/signin.lua" <<LUA
local ids = {}
for line in io.lines("$TMP/ids.txt") do
  local user, h = line:match("^(%S+) (%S+)$")
  ids[#ids + 1] = "/?opaccnow=" .. user .. "&id=" .. h .. "&fc=1"
end
local turn = 0
setup = function(thread) turn = turn + 1; thread:set("offset", turn * 100000) end
local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", ids[((offset or 0) + n) % #ids + 1])
end
LUA

row() { printf '%-44s %12.0f %8sms  %s\n' "$1" "$2" "$3" "$4"; }
echo "$(nproc) cores; $N accounts in PostgreSQL; card $(stat -c %s "$TMP/card.gif") bytes; TLS through nginx"
printf '%-44s %12s %10s  %s\n' "target" "requests/s" "p99" "errors"
start_nginx 1
read -r r p e <<<"$(measure "https://127.0.0.1:$SPORT/card.gif")"
row "nginx static file (TLS)" "$r" "$p" "$e"
read -r r p e <<<"$(measure "https://127.0.0.1:$PORT/" -s "$TMP/random.lua")"
row "random users via nginx, one node" "$r" "$p" "$e"
stop_nginx
start_nginx 2
read -r r p e <<<"$(measure "https://127.0.0.1:$PORT/" -s "$TMP/random.lua")"
row "random users via nginx, two nodes" "$r" "$p" "$e"
read -r r p e <<<"$(measure "https://127.0.0.1:$PORT/" -s "$TMP/hot.lua")"
row "one hot card via nginx, two nodes" "$r" "$p" "$e"
stop_nginx
read -r r p e <<<"$(CONNS=4 measure "http://127.0.0.1:${NODES[0]}/" -s "$TMP/signin.lua")"
row "sign-in, one node (Argon2id)" "$r" "$p" "$e"
