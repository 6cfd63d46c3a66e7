#!/usr/bin/env bash
# The server package on a Debian system of its own, as an administrator meets it: a minimal
# Debian 12 tree (debootstrap) booted under its own systemd in a container (systemd-nspawn
# --boot, private network), where the package is installed with apt, the service started,
# used, backed up, upgraded, enabled, removed, reinstalled and purged (boot_check.sh). Nothing of
# it touches this machine's own system. The tree with the package's dependencies is kept in
# $KOV_TEST_TREE_CACHE (default /var/cache/kov13000-tests), so only the first run downloads it.
# Skipped (77), with the reason, where containers cannot run: not root, no systemd-nspawn or
# debootstrap (scripts/setup.sh installs them), or the Debian mirror out of reach.
# Usage: debian_system_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "teste pulado: $*"; exit 77; }
fail() { echo "FALHA: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "systemd-nspawn e debootstrap precisam de root"
for tool in systemd-nspawn debootstrap cpack flock; do
  command -v "$tool" >/dev/null || skip "$tool ausente (scripts/setup.sh o instala)"
done

work=$(mktemp -d /var/tmp/kov13000-system-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/debs" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
rm -rf "$work/debs/_CPack_Packages"
server_deb=$(cd "$work/debs" && ls kov13000-servidor_*.deb)

# The tree: minbase, systemd, and what the package depends on (first alternatives, no
# versions), so that apt installs the package inside the container with no network.
depends=$(dpkg-deb -f "$work/debs/$server_deb" Depends | tr ',' '\n' |
  sed -e 's/|.*//' -e 's/(.*)//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u | paste -sd, -)
include="systemd,systemd-sysv,dbus,$depends"
cache=${KOV_TEST_TREE_CACHE:-/var/cache/kov13000-tests}
tree_cache="$cache/bookworm-$(printf %s "$include" | md5sum | cut -c1-12)"
mkdir -p "$cache"
(
  flock 9
  if [ ! -d "$tree_cache" ]; then
    echo "criando a árvore Debian de teste em $tree_cache (só na primeira vez)"
    partial="$tree_cache.partial"
    rm -rf "$partial"
    if ! debootstrap --variant=minbase --include="$include" bookworm "$partial" \
      "${KOV_DEBIAN_MIRROR:-http://deb.debian.org/debian}" >"$work/debootstrap.log" 2>&1; then
      tail -5 "$work/debootstrap.log"
      rm -rf "$partial"
      exit 3
    fi
    mv "$partial" "$tree_cache"
  fi
) 9>"$cache/lock" || { [ $? = 3 ] && skip "debootstrap falhou (espelho Debian inacessível?)"; fail "cache"; }

tree="$work/tree"
cp -a --reflink=auto "$tree_cache" "$tree"
# systemd-nspawn keeps state under /run/systemd/nspawn/, which it can only clean on a tmpfs: it
# runs in a mount namespace of its own with a tmpfs on /run, so that nothing is left on this
# machine. Without a service manager here, it keeps to the test's own unit and cgroup.
nspawn=(unshare --mount --propagation private sh -c 'mount -t tmpfs tmpfs /run && exec "$@"' sh
  systemd-nspawn --quiet --register=no --keep-unit --directory="$tree")
"${nspawn[@]}" --pipe /bin/true >"$work/probe.log" 2>&1 ||
  { cat "$work/probe.log"; skip "esta máquina não roda contêineres systemd-nspawn"; }

# The check runs as a unit of the booted system, after the boot, and ends the container when done.
mkdir -p "$work/out"
install -m 0755 "$here/boot_check.sh" "$tree/root/boot_check.sh"
cat >"$tree/etc/systemd/system/kov-boot-check.service" <<UNIT
[Unit]
Description=kov13000: o pacote do servidor num sistema iniciado
After=multi-user.target
SuccessAction=exit-force
FailureAction=exit-force

[Service]
Type=oneshot
Environment=DEBIAN_FRONTEND=noninteractive HOME=/root
ExecStart=/bin/sh -c '/root/boot_check.sh /debs/$server_deb >/out/log 2>&1; echo \$? >/out/status'
UNIT
mkdir -p "$tree/etc/systemd/system/multi-user.target.wants"
ln -s ../kov-boot-check.service "$tree/etc/systemd/system/multi-user.target.wants/"

status=0
timeout 300 "${nspawn[@]}" --boot --private-network --bind-ro="$work/debs:/debs" \
  --bind="$work/out:/out" >"$work/boot.log" 2>&1 </dev/null || status=$?
cat "$work/out/log" 2>/dev/null || true
if [ "$(cat "$work/out/status" 2>/dev/null)" != 0 ]; then
  echo "--- boot (saída $status) ---" >&2
  tail -40 "$work/boot.log" >&2
  fail "o pacote não passou no sistema iniciado"
fi
echo "pacote $server_deb conferido num Debian 12 iniciado pelo systemd"
