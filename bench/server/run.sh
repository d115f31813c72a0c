#!/usr/bin/env bash
# Benchmarks the backend with wrk: starts a server on a free loopback port with a fresh database,
# creates one account, then runs each endpoint at 64 connections and prints req/s and p99 latency.
#   bench/server/run.sh [--server PATH] [--postgres] [--duration SECONDS] [--connections N] [--accounts N]
# Requests rotate over --accounts players (default 64); with --accounts 1 every write queues on one row.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server="$root/build/release/bin/server"
duration=5
connections=64
threads=4
postgres=0
accounts=64
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=$2; shift 2 ;;
    --postgres) postgres=1; shift ;;
    --duration) duration=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --accounts) accounts=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$server" ] || { echo "no server binary at $server (build the release preset first)" >&2; exit 1; }

work=$(mktemp -d)
pgbin=/usr/lib/postgresql/15/bin
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  if [ "$postgres" = 1 ] && [ -d "$work/pg" ]; then
    runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$postgres" = 1 ]; then
  chmod 755 "$work"
  chown postgres "$work"
  port=$((20000 + $$ % 20000))
  runuser -u postgres -- "$pgbin/initdb" -D "$work/pg" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/pg" -w -l "$work/pg.log" \
    -o "-c listen_addresses= -c unix_socket_directories=$work -p $port -c max_connections=100" start >/dev/null
  database="postgresql:///postgres?host=$work&port=$port&user=postgres"
  backend=PostgreSQL
else
  database="$work/server.db"
  backend=SQLite
fi

# Rate limits are per address and every wrk connection comes from 127.0.0.1: lift them for the run.
"$server" --host 127.0.0.1 --port 0 --database "$database" --log-level warn \
  --auth-limit-per-address 1000000 --auth-limit-per-account 1000000 >"$work/out" 2>"$work/log" &
server_pid=$!
for _ in $(seq 100); do grep -q "^listening on" "$work/out" 2>/dev/null && break; sleep 0.1; done
base="http://$(sed -n 's/^listening on //p' "$work/out")/v1"

export PASO_BENCH_DIR="$here"
export PASO_TOKENS="$work/tokens"
export PASO_PROFILE="$work/profile.json"
for i in $(seq "$accounts"); do
  email="bench$i@example.com"
  curl -sf -X POST "$base/users/signup" -H 'Content-Type: application/json' \
    -d "{\"name\":\"Bench\",\"email\":\"$email\",\"password\":\"benchmark1\"}" >/dev/null
  curl -sf -D - -o /dev/null -X POST "$base/users/login" -H 'Content-Type: application/json' \
    -d "{\"email\":\"$email\",\"password\":\"benchmark1\"}" | sed -n 's/^auth: *//Ip' | tr -d '\r' >>"$PASO_TOKENS"
done
first=$(head -1 "$PASO_TOKENS")
curl -sf "$base/users/account" -H "auth: $first" >"$PASO_PROFILE"

printf '%s, %d connections, %d accounts, %d s per endpoint, %s cores, load %s\n' "$backend" "$connections" \
  "$accounts" "$duration" "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)"
printf '%-22s %12s %10s\n' endpoint req/s p99
run() {
  local label=$1 url=$2 script=${3:-}
  local args=(-t "$threads" -c "$connections" -d "${duration}s" --latency)
  [ -n "$script" ] && args+=(-s "$here/$script")
  local out
  out=$(wrk "${args[@]}" "$url")
  local rps p99 errors
  rps=$(echo "$out" | awk '/^Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
  errors=$(echo "$out" | awk '/Non-2xx/ {print $NF}')
  printf '%-22s %12s %10s%s\n' "$label" "$rps" "$p99" "${errors:+  ($errors non-2xx)}"
}
run "GET users/time" "$base/users/time"
run "GET users/account" "$base/users/account" account.lua
run "POST wristband" "$base/wristband" wristband.lua
run "PATCH users/update" "$base/users/update" update.lua
