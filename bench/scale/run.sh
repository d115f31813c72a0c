#!/usr/bin/env bash
# Scale-out run of the backend: a throw-away PostgreSQL cluster, three `server` processes on it and
# nginx on loopback balancing between them, loaded by wrk with a day's mix of traffic (mostly profile
# reads, uploads now and then, a profile copy less often).
#   bench/scale/run.sh [--server PATH] [--duration SECONDS] [--connections N] [--players N] [--no-fault]
# Prints the throughput through nginx with one, two and three servers (and one server without the
# proxy), then the fault run: one server killed with -9 under load and restarted, with the uploads the
# load saw acknowledged checked against the database.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server="$root/build/release/bin/server"
duration=8
connections=128
players=200
threads=4
fault=1
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --players) players=$2; shift 2 ;;
    --no-fault) fault=0; shift ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$server" ] || { echo "no server binary at $server (build the release preset first)" >&2; exit 1; }
pgbin=/usr/lib/postgresql/15/bin
missing=()
command -v nginx >/dev/null || missing+=(nginx)
command -v wrk >/dev/null || missing+=(wrk)
command -v curl >/dev/null || missing+=(curl)
command -v psql >/dev/null && [ -x "$pgbin/initdb" ] || missing+=(postgresql)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing: ${missing[*]}; install with: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
[ "$(id -u)" -eq 0 ] || { echo "run as root: the cluster runs as the postgres user" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
pids=()
nginx_pid=""
cleanup() {
  for p in "${pids[@]}" $nginx_pid; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for p in "${pids[@]}"; do while kill -0 "$p" 2>/dev/null; do sleep 0.1; done; done
  [ -d "$work/pg" ] && runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# The database: its own folder and a unix socket only, so it touches nothing else on the machine.
chown postgres "$work"
pgport=$(free_port)
runuser -u postgres -- "$pgbin/initdb" -D "$work/pg" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/pg" -w -l "$work/pg.log" \
  -o "-c listen_addresses= -c unix_socket_directories=$work -p $pgport -c max_connections=200" start >/dev/null
database="postgresql:///postgres?host=$work&port=$pgport&user=postgres"
sql() { psql -qtA -h "$work" -p "$pgport" -U postgres postgres -c "$1"; }

# Three servers on fixed ports, so one can be restarted where the proxy expects it. Rate limits are per
# address and all load comes from 127.0.0.1: they are lifted for the run.
ports=()
start_server() {
  local i=$1
  "$server" --host 127.0.0.1 --port "${ports[$i]}" --database "$database" --log-level warn \
    --auth-limit-per-address 1000000 --auth-limit-per-account 1000000 --trusted-proxy 127.0.0.1 >>"$work/server$i.out" 2>>"$work/server$i.log" &
  pids[$i]=$!
  disown "${pids[$i]}"  # a kill -9 of the fault run is expected: no job report for it
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:${ports[$i]}/health" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "server $i did not start; see $work/server$i.log" >&2
  exit 1
}
for i in 0 1 2; do ports[$i]=$(free_port); start_server "$i"; done

# The players: sign-up and login through the first server.
base="http://127.0.0.1:${ports[0]}/v1"
export PASO_TOKENS="$work/tokens" PASO_PROFILE="$work/profile.json"
for i in $(seq "$players"); do
  email="nino$i@example.com"
  curl -sf -X POST "$base/users/signup" -H 'Content-Type: application/json' \
    -d "{\"name\":\"Niño\",\"email\":\"$email\",\"password\":\"Caracol-Verde-42\"}" >/dev/null
  curl -sf -D - -o /dev/null -X POST "$base/users/login" -H 'Content-Type: application/json' \
    -d "{\"email\":\"$email\",\"password\":\"Caracol-Verde-42\"}" | sed -n 's/^auth: *//Ip' | tr -d '\r' >>"$PASO_TOKENS"
done
curl -sf "$base/users/account" -H "auth: $(head -1 "$PASO_TOKENS")" >"$PASO_PROFILE"

# nginx in front of the first COUNT servers. Open-source nginx checks health passively: a server that
# fails a connection is left out for fail_timeout. Reads that fail on a dying server are retried on
# another; uploads are not (nginx never resends a POST), so they fail only while in flight.
nginx_port=$(free_port)
mkdir -p "$work/nginx/logs" "$work/nginx/tmp"
chown -R nobody "$work/nginx/tmp"
start_nginx() {
  local count=$1
  local upstreams=""
  for ((i = 0; i < count; i++)); do upstreams+="    server 127.0.0.1:${ports[$i]} max_fails=1 fail_timeout=2s;"$'\n'; done
  cat >"$work/nginx/nginx.conf" <<EOF
worker_processes 4;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/tmp/body;
  proxy_temp_path $work/nginx/tmp/proxy;
  fastcgi_temp_path $work/nginx/tmp/fastcgi;
  uwsgi_temp_path $work/nginx/tmp/uwsgi;
  scgi_temp_path $work/nginx/tmp/scgi;
  upstream paso {
$upstreams    keepalive 256;
  }
  server {
    listen 127.0.0.1:$nginx_port;
    location = /metrics { return 404; }
    location / {
      proxy_pass http://paso;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header X-Forwarded-For \$remote_addr;
      proxy_next_upstream error timeout http_502 http_503;
      proxy_connect_timeout 1s;
    }
  }
}
EOF
  [ -n "$nginx_pid" ] && { kill "$nginx_pid"; wait "$nginx_pid" 2>/dev/null || true; }
  nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
  nginx_pid=$!
  for _ in $(seq 50); do curl -sf "http://127.0.0.1:$nginx_port/health" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "nginx did not start; see $work/nginx/logs/error.log" >&2
  exit 1
}

# CPU time (clock ticks) used so far by the given processes.
ticks() {
  local sum=0 p f
  for p in "$@"; do
    f=$(cut -d' ' -f14,15 "/proc/$p/stat" 2>/dev/null) || continue
    sum=$((sum + ${f% *} + ${f#* }))
  done
  echo "$sum"
}
postmaster=$(head -1 "$work/pg/postmaster.pid")
tick_groups() {  # servers, nginx, postgres
  echo "$(ticks "${pids[@]}") $(ticks $nginx_pid $(pgrep -P "${nginx_pid:-0}" || true)) $(ticks "$postmaster" $(pgrep -P "$postmaster"))"
}

load() {  # load URL SECONDS [extra env]: prints "req/s p99 non2xx sockerr acked failed cpu-µs-per-request..."
  local url=$1 seconds=$2 out before after
  before=$(tick_groups)
  out=$( { TIMEFORMAT='wrk_cpu %U %S'; time env "${@:3}" wrk -t "$threads" -c "$connections" -d "${seconds}s" --latency \
    -s "$here/mixed.lua" "$url"; } 2>&1)
  after=$(tick_groups)
  local rps p99 non2xx sockerr acked failed requests
  rps=$(echo "$out" | awk '/^Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
  non2xx=$(echo "$out" | awk '/Non-2xx/ {print $NF}')
  sockerr=$(echo "$out" | awk '/Socket errors/ {gsub(",", ""); print $4 + $6 + $8 + $10}')
  acked=$(echo "$out" | awk '/^acked_uploads/ {print $2}')
  failed=$(echo "$out" | awk '/^failed/ {print $2}')
  requests=$(echo "$out" | awk '/requests in/ {print $1}')
  # CPU per request of each part, in microseconds: where the time goes when throughput stops growing.
  local hz per
  hz=$(getconf CLK_TCK)
  per=$(awk -v b="$before" -v a="$after" -v w="$(echo "$out" | awk '/^wrk_cpu/ {print $2 + $3}')" \
    -v n="${requests:-1}" -v hz="$hz" 'BEGIN {
      split(b, x, " "); split(a, y, " ");
      printf "%.0f %.0f %.0f %.0f", (y[1]-x[1])/hz/n*1e6, (y[2]-x[2])/hz/n*1e6, (y[3]-x[3])/hz/n*1e6, w/n*1e6 }')
  echo "${rps:-0} ${p99:--} ${non2xx:-0} ${sockerr:-0} ${acked:-0} ${failed:-0} $per"
}

printf 'PostgreSQL 15, %d players, %d connections, %d wrk threads, %d s per row, %s cores, load %s\n' \
  "$players" "$connections" "$threads" "$duration" "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)"
printf '%-26s %10s %10s %7s   %s\n' setup req/s p99 errors "CPU µs per request: servers nginx postgres wrk"
row() {
  read -r rps p99 non2xx sockerr _ _ cs cn cp cw <<<"$2"
  printf '%-26s %10s %10s %7s   %7s %5s %8s %5s\n' "$1" "$rps" "$p99" "$((non2xx + sockerr))" "$cs" "$cn" "$cp" "$cw"
}
row "1 server, no proxy" "$(load "http://127.0.0.1:${ports[0]}" "$duration")"
for count in 1 2 3; do
  start_nginx "$count"
  row "$count server(s) behind nginx" "$(load "http://127.0.0.1:$nginx_port" "$duration")"
done

[ "$fault" -eq 1 ] || exit 0
echo
echo "Fault run: three servers behind nginx; uploads and reads only (every upload adds one step)."
start_nginx 3
before=$(sql "SELECT COALESCE(SUM(steps), 0) FROM wristband_days")
phase=$(( duration > 4 ? duration : 4 ))
printf '%-34s %10s %10s %8s %8s\n' phase req/s p99 errors acked
fault_row() {
  read -r rps p99 non2xx sockerr acked _rest <<<"$2"
  printf '%-34s %10s %10s %8s %8s\n' "$1" "$rps" "$p99" "$((non2xx + sockerr))" "$acked"
  total_acked=$((total_acked + acked))
}
total_acked=0
fault_row "all three up" "$(load "http://127.0.0.1:$nginx_port" "$phase" PASO_NO_PATCH=1)"
# Kill the third server one second into the phase, under load.
(sleep 1; kill -9 "${pids[2]}") &
killer=$!
fault_row "server 3 killed -9 after 1 s" "$(load "http://127.0.0.1:$nginx_port" "$phase" PASO_NO_PATCH=1)"
wait "$killer"
(sleep 1; start_server 2 >/dev/null) &
restarter=$!
fault_row "server 3 restarted after 1 s" "$(load "http://127.0.0.1:$nginx_port" "$phase" PASO_NO_PATCH=1)"
wait "$restarter"
pids[2]=$(pgrep -f -- "--port ${ports[2]} " | head -1)
fault_row "all three up again" "$(load "http://127.0.0.1:$nginx_port" "$phase" PASO_NO_PATCH=1)"
after=$(sql "SELECT COALESCE(SUM(steps), 0) FROM wristband_days")
stored=$((after - before))
echo "uploads acknowledged: $total_acked; steps stored by them: $stored"
if [ "$stored" -lt "$total_acked" ]; then
  echo "LOST: $((total_acked - stored)) acknowledged uploads are not in the database" >&2
  exit 1
fi
echo "no acknowledged upload lost ($((stored - total_acked)) more were stored whose replies the load did not count:"
echo "in flight on the killed server, or when a phase's time ran out)"
