#!/usr/bin/env bash
# Sets everything up and starts the program on its embedded default.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
exec build/release/bin/kov_host "$@"
