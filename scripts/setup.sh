#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test, then builds the given preset.
# The administrator's commands use the databases' C libraries and libsystemd; the server checks its
# TLS key against its certificate with OpenSSL's libcrypto (libssl-dev), which the tests also use
# for clients that speak TLS without reading (the TLS rows of the hostile-client table); the
# packaging tests need systemd-analyze, dpkg-shlibdeps and dpkg-buildflags (and file, which cpack
# uses), lintian, and, to boot the server package on a Debian system of its own, debootstrap and
# systemd-nspawn (systemd-container); the PostgreSQL backup tests run pg_dump and pg_restore
# (postgresql-client).
# The formatting check uses clang-format 14. python3-icalendar is an iCalendar parser of its own
# that a test of kov_ferioper runs (with Debian's /usr/bin/python3) on the tool's export, and the
# server's tests on its calendar feed.
# The server's HTTP port parses requests with libhttp-parser; its tests read the metrics page with
# prometheus_client's own parser, with Debian's /usr/bin/python3 too.
# The view's look needs Liberation Sans (for the forms' Arial and MS Sans Serif), the Breeze icons
# and Qt's SVG icon engine, and Qt's Portuguese translations; xvfb, twm, xdotool and imagemagick serve
# scripts/screenshots.sh only.
# Usage: scripts/setup.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
          libgtest-dev libgmock-dev libbenchmark-dev libical-dev
          clang clang-format-14 libclang-rt-14-dev libsimdjson-dev
          libsqlite3-dev libpq-dev libsystemd-dev libssl-dev libhttp-parser-dev
          python3-prometheus-client
          postgresql-15 postgresql-client-15
          systemd systemd-container debootstrap dpkg-dev file lintian openssl python3 python3-icalendar
          fonts-liberation breeze-icon-theme libqt6svg6 qt6-translations-l10n
          xvfb twm xdotool imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Faltam pacotes. Rode como root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
