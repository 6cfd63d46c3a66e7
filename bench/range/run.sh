#!/bin/bash
# The automatic registration of a range through the real package (kov_scenario, headless)
# against a plain client's one-day saves of the same days, on a server of the same build and a
# fresh SQLite file each. Each figure is the run's time less that of the one-day scenario, which
# holds the start-up and the screen's own calls. Repeats alternate, so both see the same machine.
#
# usage: bench/range/run.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/release}/bin
repeats=${2:-5}
scratch=$(mktemp -d)
trap 'kill "${server:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT

# The seconds a command takes, to the microsecond.
timed() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    echo "$EPOCHREALTIME - $start" | bc -l
}

plain() {  # days first-day
    rm -f "$scratch/plain.db"*
    "$bin/kov_appserver" --port 0 --database "sqlite:$scratch/plain.db" --create-schema \
        2>"$scratch/server.log" &
    server=$!
    until port=$(grep -oP 'listening on [^\s:]+:\K\d+' "$scratch/server.log"); do sleep 0.05; done
    python3 "$here/plain_saves.py" "$port" "$2" "$1"
    kill "$server"; wait "$server" 2>/dev/null || true
}

echo "load: $(uptime)"
for ((r = 1; r <= repeats; ++r)); do
    base=$(timed "$bin/kov_scenario" "$here/range_1.scenario")
    for days in 365 3652; do
        first=2019-01-01; [ "$days" = 3652 ] && first=2010-01-01
        package=$(timed "$bin/kov_scenario" "$here/range_$days.scenario")
        saves=$(plain "$days" "$first")
        awk -v d="$days" -v p="$package" -v b="$base" -v s="$saves" 'BEGIN {
            printf "%5d days: package %7.3f s (%.3f ms/day), plain client %7.3f s (%.3f ms/day), ratio %.2fx\n",
                   d, p - b, (p - b) * 1000 / d, s, s * 1000 / d, (p - b) / s }'
    done
done
