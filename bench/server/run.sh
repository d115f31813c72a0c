#!/usr/bin/env bash
# Benchmarks the backend with wrk against a peer of the same contract (bench/server/peer: Express 4 on
# better-sqlite3, SQLite with full sync; with --postgres Express 4 on node-postgres against the same
# PostgreSQL cluster as ours), in one run: both start on free loopback ports with fresh databases and the
# same 64 accounts, then each endpoint runs at each connection count against both.
# Prints req/s, p99 latency and the server's CPU time per request (user + system, all its threads).
#   bench/server/run.sh [--server PATH] [--postgres] [--duration SECONDS] [--connections "64 256"]
#                       [--accounts N] [--no-peer]
# Requests rotate over --accounts players (default 64); with --accounts 1 every write queues on one row.
# The peer's npm packages are installed here (build/bench-peer), never by ./test; better-sqlite3 is
# compiled against the installed Node's headers. --postgres runs as root: the throw-away cluster runs as
# the postgres user. The servers, the peer and the cluster are stopped and removed on every exit,
# Ctrl-C included.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server="$root/build/release/bin/server"
duration=5
connection_counts="64 256"
threads=4
postgres=0
accounts=64
peer=1
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=$2; shift 2 ;;
    --postgres) postgres=1; shift ;;
    --duration) duration=$2; shift 2 ;;
    --connections) connection_counts=$2; shift 2 ;;
    --accounts) accounts=$2; shift 2 ;;
    --no-peer) peer=0; shift ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$server" ] || { echo "no server binary at $server (build the release preset first)" >&2; exit 1; }

work=$(mktemp -d)
pgbin=/usr/lib/postgresql/15/bin
pids=()
# Stops what the run started: each process by its id (SIGTERM, then SIGKILL after 5 s), then the cluster.
cleanup() {
  trap - EXIT INT TERM HUP
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$postgres" = 1 ] && [ -f "$work/pg/postmaster.pid" ]; then
    local postmaster
    postmaster=$(head -1 "$work/pg/postmaster.pid")
    runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/pg" -m immediate -w -t 20 stop >/dev/null 2>&1 ||
      kill -9 "$postmaster" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

if [ "$postgres" = 1 ]; then
  [ "$(id -u)" = 0 ] || { echo "--postgres needs root (the cluster runs as the postgres user)" >&2; exit 1; }
  chmod 755 "$work"
  chown postgres "$work"
  # The cluster listens on a unix socket in $work only; the port just names the socket.
  port=5432
  runuser -u postgres -- "$pgbin/initdb" -D "$work/pg" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  # Default settings, synchronous_commit on: a commit is flushed to disk before it is answered.
  runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/pg" -w -l "$work/pg.log" \
    -o "-c listen_addresses= -c unix_socket_directories=$work -p $port -c max_connections=200" start >/dev/null
  runuser -u postgres -- "$pgbin/createdb" -h "$work" -p "$port" -U postgres peer
  database="postgresql:///postgres?host=$work&port=$port&user=postgres"
  backend=PostgreSQL
else
  database="$work/server.db"
  backend=SQLite
fi

# Waits for "listening on HOST:PORT" in a file and prints the base address; exits (its log shown) when
# the service does not come up within 20 s.
base_of() {
  for _ in $(seq 200); do grep -q "listening on" "$1" 2>/dev/null && break; sleep 0.1; done
  local address
  address=$(sed -n 's/^listening on //p' "$1" | head -1)
  [ -n "$address" ] || { echo "a service did not start; its log:" >&2; cat "$2" >&2; exit 1; }
  echo "http://$address/v1"
}

# Rate limits are per address and every wrk connection comes from 127.0.0.1: lift them for the run.
"$server" --host 127.0.0.1 --port 0 --database "$database" --log-level warn \
  --auth-limit-per-address 1000000 --auth-limit-per-account 1000000 >"$work/out" 2>"$work/log" &
ours_pid=$!
pids+=("$ours_pid")
ours=$(base_of "$work/out" "$work/log")

if [ "$peer" = 1 ]; then
  peer_dir="$root/build/bench-peer"
  mkdir -p "$peer_dir"
  cp "$here/peer/package.json" "$here/peer/common.js" "$here/peer/server.js" "$here/peer/server-pg.js" "$peer_dir/"
  if ! cmp -s "$here/peer/package.json" "$peer_dir/.installed" 2>/dev/null; then
    echo "installing the peer's packages (once)" >&2
    (cd "$peer_dir" && npm_config_nodedir=/usr npm install --no-audit --no-fund --loglevel=error >&2)
    cp "$here/peer/package.json" "$peer_dir/.installed"
  fi
  if [ "$postgres" = 1 ]; then
    PGHOST="$work" PGPORT="$port" PGUSER=postgres PGDATABASE=peer \
      node "$peer_dir/server-pg.js" >"$work/peer.out" 2>"$work/peer.log" &
  else
    node "$peer_dir/server.js" "$work/peer.db" >"$work/peer.out" 2>"$work/peer.log" &
  fi
  peer_pid=$!
  pids+=("$peer_pid")
  theirs=$(base_of "$work/peer.out" "$work/peer.log")
fi

# Signs the accounts up on one service; their login tokens go to the file named by $2.
make_accounts() {
  local base=$1 tokens=$2
  : >"$tokens"
  for i in $(seq "$accounts"); do
    local email="bench$i@example.com"
    curl -sf -X POST "$base/users/signup" -H 'Content-Type: application/json' \
      -d "{\"name\":\"Bench\",\"email\":\"$email\",\"password\":\"Bench-mark-$i!\"}" >/dev/null
    curl -sf -D - -o /dev/null -X POST "$base/users/login" -H 'Content-Type: application/json' \
      -d "{\"email\":\"$email\",\"password\":\"Bench-mark-$i!\"}" | sed -n 's/^auth: *//Ip' | tr -d '\r' >>"$tokens"
  done
}
make_accounts "$ours" "$work/tokens"
[ "$peer" = 1 ] && make_accounts "$theirs" "$work/peer-tokens"
# The upload body: the starting profile with long play's lists (about 2.2 KB), the same for both.
curl -sf "$ours/users/account" -H "auth: $(head -1 "$work/tokens")" |
  python3 -c '
import json, sys
p = json.load(sys.stdin)
p["inventory"] = [{"itemID": 100 + i, "quantity": i % 7 + 1} for i in range(30)]
p["rewards"] = ["64f1c2a9e4b0d3a1c2%06d" % i for i in range(30)]
p["medals"] = list(range(60))
p["map"]["levels"] = list(range(40))
print(json.dumps(p, separators=(",", ":")))' >"$work/profile.json"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)

export PASO_BENCH_DIR="$here"
export PASO_PROFILE="$work/profile.json"
printf '%s, %d accounts, %d s per endpoint, %s cores, load %s, profile %d bytes\n' "$backend" "$accounts" \
  "$duration" "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)" "$(wc -c <"$work/profile.json")"
printf '%-20s %5s %-6s %10s %10s %12s %s\n' endpoint conns server req/s p99 "CPU/req" ""
# One endpoint on one service: req/s, p99 and CPU per request, appended to $work/results.
measure() {
  local label=$1 path=$2 script=$3 connections=$4 who=$5 base=$6 pid=$7 tokens=$8
  local args=(-t "$threads" -c "$connections" -d "${duration}s" --latency)
  [ -n "$script" ] && args+=(-s "$here/$script")
  local before after out
  before=$(cpu_ticks "$pid")
  out=$(PASO_TOKENS="$tokens" wrk "${args[@]}" "$base/$path")
  after=$(cpu_ticks "$pid")
  local rps p99 requests errors cpu
  rps=$(echo "$out" | awk '/^Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
  requests=$(echo "$out" | awk '/requests in/ {print $1}')
  errors=$(echo "$out" | awk '/Non-2xx/ {print $NF}')
  cpu=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v n="$requests" \
    'BEGIN { printf "%.1f µs", (n > 0 ? t / hz * 1e6 / n : 0) }')
  printf '%-20s %5s %-6s %10s %10s %12s%s\n' "$label" "$connections" "$who" "$rps" "$p99" "$cpu" \
    "${errors:+  ($errors non-2xx)}"
}
endpoints=(
  "GET users/time|users/time|"
  "GET users/account|users/account|account.lua"
  "POST wristband|wristband|wristband.lua"
  "PATCH users/update|users/update|update.lua"
)
for connections in $connection_counts; do
  for entry in "${endpoints[@]}"; do
    IFS='|' read -r label path script <<<"$entry"
    measure "$label" "$path" "$script" "$connections" ours "$ours" "$ours_pid" "$work/tokens"
    if [ "$peer" = 1 ]; then
      measure "$label" "$path" "$script" "$connections" peer "$theirs" "$peer_pid" "$work/peer-tokens"
    fi
  done
done
