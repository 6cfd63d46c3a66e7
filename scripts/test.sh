#!/usr/bin/env bash
# Sets everything up, checks the C++ formatting (scripts/check-format.sh), starts a throwaway
# PostgreSQL cluster for the PostgreSQL suites, and runs every test (unit, integration, GUI
# offscreen, acceptance scenarios) under ASan and UBSan; then builds what the Debian packages hold
# as a release (the package preset: dpkg-buildflags, no test hooks) and checks the packages
# (lintian, the service booted under systemd in a container); then runs each fuzzer of the wire's
# readers for a few seconds (docs/fuzzing.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh sanitize
scripts/check-format.sh

pg_started=0
if [ -x scripts/pg-cluster.sh ] && [ -z "${KOV_TEST_PG_URI:-}" ]; then
  if uri=$(scripts/pg-cluster.sh start); then
    export KOV_TEST_PG_URI="$uri"
    pg_started=1
  else
    echo "PostgreSQL indisponível: os testes de PostgreSQL serão pulados." >&2
  fi
fi
cleanup() { if [ "$pg_started" = 1 ]; then scripts/pg-cluster.sh stop || true; fi; }
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen
ctest --preset sanitize

cmake --preset package >/dev/null
cmake --build --preset package
ctest --preset package

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
