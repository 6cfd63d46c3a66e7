#!/usr/bin/env bash
# Sets everything up and starts the program on its embedded default: a demo SQLite database
# (created on first run, shared by the application server for FERIOPER and by the host's general
# database for OPERADOR), the application server on it, and the host with a demo session. The
# server is stopped when the host exits. Arguments are passed on to the host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release

bin=build/release/bin
data="${XDG_DATA_HOME:-$HOME/.local/share}/kov13000"
db="$data/kov13000.sqlite"
mkdir -p "$data"
log="$data/appserver.log"

# The fixed default port when it is free, so that a restarted server is found again by the open
# screen; any free port otherwise (the host is then told which).
server_args=(--database "sqlite:$db")
[ -f "$db" ] || server_args+=(--demo-data)
server=""
trap 'if [ -n "$server" ]; then kill -TERM "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; fi' EXIT

# Starts the server on port $1 and sets $port once it listens; fails when it ends first.
start_server() {
  : >"$log"
  "$bin/kov_appserver" --port "$1" "${server_args[@]}" 2>>"$log" &
  server=$!
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/.*listening on [^ :]*:\([0-9][0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$port" ] && return 0
    kill -0 "$server" 2>/dev/null || { wait "$server" 2>/dev/null || true; server=""; return 1; }
    sleep 0.1
  done
  return 1
}

start_server 8731 || start_server 0 || {
  echo "O servidor de aplicação não informou a porta." >&2
  cat "$log" >&2
  exit 1
}

"$bin/kov_host" --servidor 127.0.0.1 --porta "$port" --banco "sqlite:$db" \
  --operador 000000000001 "$@"
