#!/bin/bash
# The automatic registration of a range through the real package (kov_scenario, headless)
# against a plain client's one-day saves of the same days, on a server of the same build and a
# fresh SQLite file each. Each package figure is the run's time less that of the one-day
# scenario of the same round, which holds the start-up and the screen's own calls.
#
# Rounds alternate every run, so that all see the same machine, and the summary gives medians
# over the rounds: per day, for 365 and 3,652 days, the package, the plain client (the server's
# own cost of a save, with the protocol's round trip), the package's own cost (the package less
# the plain client: what the client adds to each save), and the package over the plain client.
# The package's own cost per day is the figure that tells whether the client's cost grows with
# the rows; the package's whole cost per day also carries the server's, which differs between a
# short run and a long one on a fresh file.
#
# usage: bench/range/run.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/release}/bin
rounds=${2:-15}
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
    until port=$(grep -aoP 'listening on [^\s:]+:\K\d+' "$scratch/server.log"); do sleep 0.05; done
    python3 "$here/plain_saves.py" "$port" "$2" "$1"
    kill "$server"; wait "$server" 2>/dev/null || true
}

echo "load: $(uptime)"
for ((r = 1; r <= rounds; ++r)); do
    base=$(timed "$bin/kov_scenario" "$here/range_1.scenario")
    for days in 365 3652; do
        first=2019-01-01; [ "$days" = 3652 ] && first=2010-01-01
        package=$(timed "$bin/kov_scenario" "$here/range_$days.scenario")
        saves=$(plain "$days" "$first")
        echo "$r $days $(echo "$package - $base" | bc -l) $saves" >>"$scratch/rounds"
        awk -v d="$days" -v p="$package" -v b="$base" -v s="$saves" 'BEGIN {
            printf "%5d days: package %7.3f s (%.3f ms/day), plain client %7.3f s (%.3f ms/day), ratio %.2fx\n",
                   d, p - b, (p - b) * 1000 / d, s, s * 1000 / d, (p - b) / s }'
    done
done
echo "load: $(uptime)"
python3 - "$scratch/rounds" <<'SUMMARY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
figures = {}
for _, days, package, plain in rows:
    d = int(days)
    figures.setdefault(d, []).append((float(package) * 1000 / d, float(plain) * 1000 / d))
def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return "%.3f (%.3f-%.3f)" % (statistics.median(values), q[0], q[2])
own = {}
print("medians over %d rounds, ms per day (first to third quartile):" % len(figures[365]))
for d in sorted(figures):
    package = [p for p, _ in figures[d]]
    plain = [s for _, s in figures[d]]
    own[d] = [p - s for p, s in figures[d]]
    print("%5d days: package %s, plain client %s, package's own %s, package / plain %s" % (
        d, quartiles(package), quartiles(plain), quartiles(own[d]),
        quartiles([p / s for p, s in figures[d]])))
whole = {d: statistics.median(p for p, _ in figures[d]) for d in figures}
mine = {d: statistics.median(own[d]) for d in own}
print("365 against 3652 days, per day: the package's own cost %+.0f%%, the package's whole cost %+.0f%%" % (
    100 * (mine[365] / mine[3652] - 1), 100 * (whole[365] / whole[3652] - 1)))
SUMMARY
