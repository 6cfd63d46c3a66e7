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
# A standby for failover tests (it lives in the cluster's folder, and stop removes it too):
#   scripts/pg-cluster.sh standby [sync|async]
#                                 copy the running cluster with pg_basebackup -R into a standby
#                                 that streams from it on another free loopback port; with sync
#                                 (the default) the primary waits for the standby at every
#                                 commit (synchronous_standby_names, synchronous_commit = on);
#                                 waits until it streams and prints hosts-uri
#   scripts/pg-cluster.sh hosts-uri   the URI of both, primary first, target_session_attrs=read-write
#   scripts/pg-cluster.sh standby-uri the URI of the standby alone
#   scripts/pg-cluster.sh crash   stop the primary at once (immediate shutdown: no checkpoint,
#                                 every session cut), as a crash of its server would
#   scripts/pg-cluster.sh hold-wal    pause the standby's WAL receiver (SIGSTOP), so that the
#                                     standby falls behind as on a slow link; release-wal resumes it
#   scripts/pg-cluster.sh promote promote the standby, wait until it takes writes and print the
#                                 promotion's own time in seconds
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
STANDBY=$DIR/standby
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
  echo "postgresql://$SUPERUSER@127.0.0.1:$(cat "$1/port")/$DB_NAME"
}

hosts_uri() {
  echo "postgresql://$SUPERUSER@127.0.0.1:$(cat "$DIR/port"),127.0.0.1:$(cat "$STANDBY/port")/$DB_NAME?target_session_attrs=read-write"
}

port_is_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A folder the server's user owns (the server runs as another user when we are root).
new_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  if [ "$(id -u)" -eq 0 ]; then chown "$RUN_USER" "$1"; fi
}

start() {
  if [ -f "$DIR/port" ] && as_owner "$BIN/pg_ctl" -D "$DIR/data" status >/dev/null 2>&1; then
    uri "$DIR"
    return
  fi
  new_folder "$DIR"
  as_owner "$BIN/initdb" -D "$DIR/data" -U "$SUPERUSER" -A trust -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 ||
    { cat "$DIR/initdb.log" >&2; exit 1; }
  start_on_free_port "$DIR"
  as_owner "$BIN/createdb" -h 127.0.0.1 -p "$(cat "$DIR/port")" -U "$SUPERUSER" "$DB_NAME"
  uri "$DIR"
}

# Starts the server of folder $1 on a free port and writes the port into $1/port.
start_on_free_port() {
  for _ in $(seq 1 20); do
    local port=$(( RANDOM % 30000 + 20000 ))
    port_is_free "$port" || continue
    if server_start "$1" "$port"; then
      echo "$port" >"$1/port"
      return
    fi
  done
  echo "pg-cluster: could not start PostgreSQL; see $1/server.log" >&2
  exit 1
}

# $1: the folder (data/ and the log inside, the socket too), $2: the port. Prepared transactions
# are allowed: a test holds a lock through a restart with one.
server_start() {
  as_owner "$BIN/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -p $2 -k $1 -c fsync=on -c max_connections=300 -c max_prepared_transactions=10" \
    start >/dev/null 2>&1
}

down() {
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null
}

# The port can stay busy for a moment after a stop: a few tries.
up() {
  for _ in 1 2 3 4 5; do
    server_start "$DIR" "$(cat "$DIR/port")" && return
    sleep 1
  done
  echo "pg-cluster: could not start PostgreSQL; see $DIR/server.log" >&2
  exit 1
}

sql() {
  "$BIN/psql" -X -q -tA -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$(cat "$1/port")" -U "$SUPERUSER" -d "$DB_NAME" -c "$2"
}

standby() {
  local mode=${1:-sync}
  case "$mode" in sync|async) ;; *) echo "pg-cluster: standby sync|async" >&2; exit 2 ;; esac
  [ -f "$DIR/port" ] || { echo "pg-cluster: no cluster here; run start first" >&2; exit 1; }
  new_folder "$STANDBY"
  as_owner "$BIN/pg_basebackup" -h 127.0.0.1 -p "$(cat "$DIR/port")" -U "$SUPERUSER" -D "$STANDBY/data" \
    -R -X stream -c fast >"$STANDBY/basebackup.log" 2>&1 || { cat "$STANDBY/basebackup.log" >&2; exit 1; }
  start_on_free_port "$STANDBY"
  local streaming="state = 'streaming'"
  # Set on the primary after the copy, so that the standby does not inherit them: a promoted
  # standby that waited for a standby of its own would hold every commit.
  if [ "$mode" = sync ]; then
    sql "$DIR" "ALTER SYSTEM SET synchronous_standby_names = '*'" >/dev/null
    sql "$DIR" "ALTER SYSTEM SET synchronous_commit = on" >/dev/null
    sql "$DIR" "SELECT pg_reload_conf()" >/dev/null
    streaming="$streaming AND sync_state = 'sync'"
  fi
  for _ in $(seq 1 300); do
    if [ "$(sql "$DIR" "SELECT count(*) FROM pg_stat_replication WHERE $streaming")" = 1 ]; then
      hosts_uri
      return
    fi
    sleep 0.1
  done
  echo "pg-cluster: the standby does not stream; see $STANDBY/server.log" >&2
  exit 1
}

# pg_ctl's own wait looks every 100 ms; a test that times what follows the loss needs finer:
# the server is gone when its pid file is (pg_ctl's test too).
crash() {
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -m immediate -W stop >/dev/null
  for _ in $(seq 1 3000); do
    [ -f "$DIR/data/postmaster.pid" ] || return 0
    sleep 0.01
  done
  echo "pg-cluster: the primary does not stop; see $DIR/server.log" >&2
  exit 1
}

hold_wal() {
  local pid
  pid=$(sql "$STANDBY" "SELECT pid FROM pg_stat_wal_receiver")
  [ -n "$pid" ] || { echo "pg-cluster: the standby receives no WAL" >&2; exit 1; }
  as_owner kill -STOP "$pid"
  echo "$pid" >"$STANDBY/held"
}

release_wal() {
  if [ -f "$STANDBY/held" ]; then
    as_owner kill -CONT "$(cat "$STANDBY/held")" || true
    rm -f "$STANDBY/held"
  fi
}

# Prints the promotion's own time in seconds, from the standby's log (its lines begin with the
# time to the millisecond): from the promote request to ready for connections.
promote() {
  as_owner "$BIN/pg_ctl" -D "$STANDBY/data" -w -t 30 promote >/dev/null
  local asked ready
  asked=$(grep 'received promote request' "$STANDBY/server.log" | tail -1 | cut -d' ' -f1-3)
  ready=$(grep 'database system is ready to accept connections' "$STANDBY/server.log" | tail -1 | cut -d' ' -f1-3)
  awk -v a="$(date -d "$asked" +%s.%N)" -v r="$(date -d "$ready" +%s.%N)" 'BEGIN { printf "%.3f\n", r - a }'
}

stop() {
  local folder
  release_wal
  for folder in "$STANDBY" "$DIR"; do
    if [ -d "$folder/data" ]; then
      as_owner "$BIN/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
  done
  rm -rf "$DIR"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  uri) uri "$DIR" ;;
  restart) down; up ;;
  down) down ;;
  up) up ;;
  standby) standby "${2:-sync}" ;;
  hosts-uri) hosts_uri ;;
  standby-uri) uri "$STANDBY" ;;
  crash) crash ;;
  hold-wal) hold_wal ;;
  release-wal) release_wal ;;
  promote) promote ;;
  *) echo "usage: $0 start|stop|uri|restart|down|up|standby [sync|async]|hosts-uri|standby-uri|crash|hold-wal|release-wal|promote" >&2; exit 2 ;;
esac
