#!/usr/bin/env bash
# Throwaway PostgreSQL cluster for the tests: initdb in a temporary folder as an unprivileged
# user, on a free loopback port. "start" prints the ZELBO_TEST_PG connection string;
# "stop DIR" stops the cluster and removes the folder.
# "start --durable" is for the benchmarks: the server keeps its durable defaults (every commit
# flushed to disk), as a shop's server does. The tests run without fsync, where a commit costs
# nothing.
set -euo pipefail

bin=""
for d in /usr/lib/postgresql/*/bin; do [ -x "$d/initdb" ] && bin="$d"; done
[ -n "$bin" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

como() {
  if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "${1:-}" in
start)
  ajustes="-c fsync=off"
  raiz=/tmp
  case "${2:-}" in
  "") ;;
  # /var/tmp is on disk even where /tmp is kept in memory.
  --durable) ajustes=""; raiz=/var/tmp ;;
  *) echo "usage: $0 start [--durable] | stop DIR" >&2; exit 2 ;;
  esac
  dir=$(mktemp -d "$raiz/zelbo-pg.XXXXXX")
  # A start that fails half-way leaves no server running and no folder behind.
  trap 'como "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true; rm -rf "$dir"' EXIT
  chmod 755 "$dir"
  [ "$(id -u)" = 0 ] && chown nobody "$dir"
  puerto=""
  for _ in $(seq 1 50); do
    p=$(( (RANDOM % 20000) + 25000 ))
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then puerto=$p; break; fi
  done
  [ -n "$puerto" ] || { echo "no free port" >&2; exit 1; }
  # Sorted as on a Spanish installation (accents with their letter, Ñ after N); the machine
  # needs no Spanish locale for it, ICU carries the rules.
  como "$bin/initdb" -D "$dir/data" -U zelbo --auth=trust -E UTF8 --locale=C.UTF-8 \
    --locale-provider=icu --icu-locale=es-ES >"$dir/initdb.log" 2>&1
  como "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$puerto -c unix_socket_directories=$dir $ajustes -c max_connections=200" \
    start >/dev/null
  como "$bin/createdb" -h 127.0.0.1 -p "$puerto" -U zelbo zelbo
  como "$bin/psql" -q -h 127.0.0.1 -p "$puerto" -U zelbo -d zelbo -c "CREATE EXTENSION IF NOT EXISTS citext" >/dev/null
  trap - EXIT
  echo "$dir host=127.0.0.1 port=$puerto dbname=zelbo user=zelbo"
  ;;
stop)
  dir="${2:?cluster folder}"
  como "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start [--durable] | stop DIR" >&2; exit 2 ;;
esac
