#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, in a folder of its own, reached through a
# local socket in that folder (no TCP port, so clusters of several runs never meet).
#   scripts/test-server.sh run CMD...        start a cluster in a temporary folder, run CMD
#                                            with VORN_TEST_ENGINE=postgresql and
#                                            VORN_TEST_SERVER set, stop and remove the
#                                            cluster however CMD ends; CMD's exit code
#   scripts/test-server.sh start DIR         create (first time) and start a cluster in DIR;
#                                            prints its address, with database vorn_test
#   scripts/test-server.sh stop DIR [MODE]   stop it (MODE fast or immediate; default fast)
# Run as root, the cluster belongs to the user postgres (the server refuses to run as root).
set -euo pipefail

bin_dir() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$d" ] || [ ! -x "$d/initdb" ]; then
    echo "PostgreSQL is not installed (scripts/setup.sh with WITH_POSTGRESQL=1)" >&2
    exit 1
  fi
  echo "$d"
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

port=5432

start() {
  local dir=$1 bin
  bin=$(bin_dir)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    as_owner "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 \
      --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  fi
  # Throw-away data: nothing waits for the disk.
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir -p $port -c fsync=off -c synchronous_commit=off \
        -c full_page_writes=off -c max_connections=300" start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  if ! "$bin/psql" -h "$dir" -p $port -U postgres -d postgres -Atqc \
      "SELECT 1 FROM pg_database WHERE datname = 'vorn_test'" | grep -q 1; then
    "$bin/psql" -h "$dir" -p $port -U postgres -d postgres -qc "CREATE DATABASE vorn_test" >/dev/null
  fi
  local host
  host=$(printf '%s' "$dir" | sed 's|/|%2F|g')
  echo "postgresql://postgres@$host:$port/vorn_test"
}

stop() {
  local dir=$1 mode=${2:-fast} bin
  bin=$(bin_dir)
  [ -f "$dir/data/postmaster.pid" ] || return 0
  as_owner "$bin/pg_ctl" -D "$dir/data" -m "$mode" -w -t 60 stop >/dev/null
}

case "${1:-}" in
  start) start "$2" ;;
  stop) stop "$2" "${3:-fast}" ;;
  run)
    shift
    dir=$(mktemp -d "${TMPDIR:-/tmp}/vorn-pg-XXXXXX")
    chmod 755 "$dir"
    trap 'stop "$dir" immediate || true; rm -rf "$dir"' EXIT
    VORN_TEST_SERVER=$(start "$dir")
    export VORN_TEST_SERVER VORN_TEST_ENGINE=postgresql
    set +e
    "$@"
    status=$?
    set -e
    exit $status
    ;;
  *)
    sed -n '2,12p' "$0" >&2
    exit 2
    ;;
esac
