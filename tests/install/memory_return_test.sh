#!/usr/bin/env bash
# In a build with the system's own allocator (no sanitizer), the memory that bursts of idle
# connections took goes back after they close: the server ends within 25% of its resident
# memory before them, over TCP and over TLS.
# Usage: memory_return_test.sh BUILD_DIR
set -euo pipefail
build=$1
measure="$(dirname "$0")/../../bench/independent/idle_connections.py"
python3 "$measure" "$build/bin/kov_appserver" 4000 2 --at-most=125
python3 "$measure" "$build/bin/kov_appserver" 1000 2 --tls --at-most=125
