#!/usr/bin/env bash
# Throwaway PostgreSQL 15 cluster for the server's tests.
#
#   scripts/pg-cluster.sh start   initdb into a temporary folder, listen on a free loopback port,
#                                 create the database, print its URI on stdout
#   scripts/pg-cluster.sh stop    stop the cluster and remove its folder
#   scripts/pg-cluster.sh uri     print the URI of the running cluster
#   scripts/pg-cluster.sh restart stop and start the cluster's server (fast shutdown: open
#                                 connections are cut), keeping its data and port
#   scripts/pg-cluster.sh down    stop the cluster's server, keeping its data and port
#   scripts/pg-cluster.sh up      start it again after down
#
# The cluster's folder is $KOV_PG_DIR (default: ${TMPDIR:-/tmp}/kov13000-pg-<checksum of this
# checkout's path>, so that two checkouts on one machine test on clusters of their own).
# PostgreSQL refuses to run as root, so when invoked as root the server runs as the "postgres"
# user (or the user in $KOV_PG_USER). Authentication is "trust" on the loopback address only:
# test use, never a deployment.
set -euo pipefail

BIN=${KOV_PG_BIN:-/usr/lib/postgresql/15/bin}
checkout=$(cd "$(dirname "$0")/.." && pwd)
DIR=${KOV_PG_DIR:-${TMPDIR:-/tmp}/kov13000-pg-$(printf %s "$checkout" | cksum | cut -d" " -f1)}
RUN_USER=${KOV_PG_USER:-postgres}
DB_NAME=kov13000_test
SUPERUSER=kov

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$RUN_USER" -- "$@"
  else
    "$@"
  fi
}

uri() {
  echo "postgresql://$SUPERUSER@127.0.0.1:$(cat "$DIR/port")/$DB_NAME"
}

port_is_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  if [ -f "$DIR/port" ] && as_owner "$BIN/pg_ctl" -D "$DIR/data" status >/dev/null 2>&1; then
    uri
    return
  fi
  rm -rf "$DIR"
  mkdir -p "$DIR"
  if [ "$(id -u)" -eq 0 ]; then chown "$RUN_USER" "$DIR"; fi
  as_owner "$BIN/initdb" -D "$DIR/data" -U "$SUPERUSER" -A trust -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 ||
    { cat "$DIR/initdb.log" >&2; exit 1; }
  for _ in $(seq 1 20); do
    local port=$(( RANDOM % 30000 + 20000 ))
    port_is_free "$port" || continue
    if server_start "$port"; then
      echo "$port" >"$DIR/port"
      as_owner "$BIN/createdb" -h 127.0.0.1 -p "$port" -U "$SUPERUSER" "$DB_NAME"
      uri
      return
    fi
  done
  echo "pg-cluster: could not start PostgreSQL; see $DIR/server.log" >&2
  exit 1
}

server_start() {
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -p $1 -k $DIR -c fsync=on -c max_connections=300" start >/dev/null 2>&1
}

down() {
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null
}

# The port can stay busy for a moment after a stop: a few tries.
up() {
  for _ in 1 2 3 4 5; do
    server_start "$(cat "$DIR/port")" && return
    sleep 1
  done
  echo "pg-cluster: could not start PostgreSQL; see $DIR/server.log" >&2
  exit 1
}

stop() {
  if [ -d "$DIR/data" ]; then
    as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$DIR"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  uri) uri ;;
  restart) down; up ;;
  down) down ;;
  up) up ;;
  *) echo "usage: $0 start|stop|uri|restart|down|up" >&2; exit 2 ;;
esac
