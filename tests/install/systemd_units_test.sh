#!/usr/bin/env bash
# The systemd units as installed (their ExecStart naming the installed server) pass
# systemd-analyze verify. Skipped (77) only where systemd-analyze is absent.
# Usage: systemd_units_test.sh BUILD_DIR
set -euo pipefail
build=$1
if ! command -v systemd-analyze >/dev/null; then
  echo "systemd-analyze ausente: teste pulado"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" --component server >"$work/install.log"
units="$work/prefix/lib/systemd/system"
# Documentation= names man pages that are installed only with the package.
systemd-analyze verify --man=no "$units/kov_appserver.service" \
  "$units/kov_appserver-backup.service" "$units/kov_appserver-backup.timer"
grep -qx 'Type=notify' "$units/kov_appserver.service"
grep -qx 'WatchdogSec=30s' "$units/kov_appserver.service"
grep -qx "ExecStart=$work/prefix/bin/kov_appserver --config /etc/kov13000/kov_appserver.conf" \
  "$units/kov_appserver.service"
echo "unidades conferidas"
