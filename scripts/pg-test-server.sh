#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests and benchmarks: made in a temporary directory,
# reachable through a Unix socket only, without durability (nothing in it outlives the run).
#
#   scripts/pg-test-server.sh start   prints the settings as shell assignments (eval them)
#   scripts/pg-test-server.sh stop DIR   stops the cluster made in DIR and removes DIR
#
# Run as root, the cluster runs as the `postgres` account. The superuser is `qor_admin`; tests
# sign in as it through the socket (trust), and the test roles they create sign in with
# scram-sha-256 passwords over the same socket. Beside the primary (port 5432) a read-only
# standby (port 5433, the same socket folder) replays it, as `pg_basebackup -R` makes one.
set -euo pipefail

bindir=/usr/lib/postgresql/15/bin
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start() {
  local dir
  dir="$(mktemp -d /tmp/qor-pg.XXXXXX)"
  chmod 755 "$dir"
  mkdir "$dir/data" "$dir/socket"
  # Whatever fails half way is stopped and removed again.
  trap 'stop "$dir"' EXIT
  [ "$(id -u)" -eq 0 ] && chown -R postgres: "$dir"
  as_owner "$bindir/initdb" -N -A trust --auth-local=trust -E UTF8 --locale=C -U qor_admin \
    -D "$dir/data" >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  # Trust for the administrator, passwords for every other role: the tests sign in both ways.
  cat >"$dir/data/pg_hba.conf" <<'EOF'
local all qor_admin trust
local replication qor_admin trust
local all all scram-sha-256
EOF
  as_owner "$bindir/pg_ctl" start -w -D "$dir/data" -l "$dir/server.log" \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir/socket' -c fsync=off -c full_page_writes=off -c max_connections=300 -c wal_level=replica" \
    >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  as_owner "$bindir/pg_basebackup" -h "$dir/socket" -p 5432 -U qor_admin -D "$dir/standby" -R -X stream \
    >"$dir/standby.log" 2>&1 || { cat "$dir/standby.log" >&2; exit 1; }
  as_owner "$bindir/pg_ctl" start -w -D "$dir/standby" -l "$dir/standby-server.log" \
    -o "-c port=5433 -c listen_addresses='' -c unix_socket_directories='$dir/socket' -c fsync=off -c max_connections=300" \
    >/dev/null || { cat "$dir/standby-server.log" >&2; exit 1; }
  trap - EXIT
  echo "QOR_PG_DIR='$dir'"
  echo "QOR_TEST_SERVER_HOST='$dir/socket'"
  echo "QOR_TEST_SERVER_PORT=5432"
  echo "QOR_TEST_SERVER_USER=qor_admin"
  echo "QOR_TEST_STANDBY=5433"
}

stop() {
  local dir="${1:?the directory start printed}"
  case "$dir" in /tmp/qor-pg.*) ;; *) echo "not a test cluster: $dir" >&2; exit 2 ;; esac
  for cluster in standby data; do
    [ -d "$dir/$cluster" ] && as_owner "$bindir/pg_ctl" stop -w -m immediate -D "$dir/$cluster" >/dev/null 2>&1 || true
  done
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:-${QOR_PG_DIR:-}}" ;;
  *) echo "usage: $0 start | stop DIR" >&2; exit 2 ;;
esac
