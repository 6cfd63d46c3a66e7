#!/usr/bin/env bash
# Builds the two Debian packages from this release build with cpack, lists their contents and
# dependencies, checks that every program and library was built hardened as dpkg-buildflags says
# (fortify, stack protector, relro, bindnow, PIE), and runs lintian --pedantic on them: no tag
# allowed but those the packages override, each with its reason.
# Usage: debian_packages_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FALHA: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian readelf; do
  command -v "$tool" >/dev/null || fail "$tool ausente (scripts/setup.sh o instala)"
done

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
desktop=$(ls "$work"/kov13000_*.deb)
server=$(ls "$work"/kov13000-servidor_*.deb)

expect_files() {
  local deb=$1; shift
  dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
  for file in "$@"; do
    grep -qx "$file" "$work/contents" || { cat "$work/contents" >&2; fail "$(basename "$deb") sem $file"; }
  done
}
lib="./usr/lib/$KOV_MULTIARCH/kov13000"
expect_files "$desktop" ./usr/bin/kov_host "$lib/Pkg_KOV13000.so" "$lib/Pkg_KOV13000.pt_BR.rcc" \
  "$lib/libkov_platform.so" "$lib/libkov_qtview.so" ./usr/share/applications/kov_host.desktop \
  ./usr/share/icons/hicolor/scalable/apps/kov_host.svg ./usr/share/man/man1/kov_host.1.gz \
  ./usr/share/doc/kov13000/ajuda/ajuda.html ./etc/kov13000/kov_host.conf \
  ./usr/share/doc/kov13000/copyright
! grep -q 'kov_appserver' "$work/contents" || fail "o pacote do programa leva o servidor"
server_files=(./usr/bin/kov_appserver ./usr/lib/systemd/system/kov_appserver.service
  ./usr/lib/systemd/system/kov_appserver-backup.service
  ./usr/lib/systemd/system/kov_appserver-backup.timer ./usr/share/man/man1/kov_appserver.1.gz
  ./etc/kov13000/kov_appserver.conf ./usr/share/doc/kov13000-servidor/copyright)
if [ -x "$build/bin/kov_ferioper" ]; then
  server_files+=(./usr/bin/kov_ferioper ./usr/share/man/man1/kov_ferioper.1.gz
    "./usr/lib/$KOV_MULTIARCH/kov13000-servidor/libkov_platform.so")
fi
expect_files "$server" "${server_files[@]}"
! grep -q 'kov_host' "$work/contents" || fail "o pacote do servidor leva o kov_host"

# dpkg-shlibdeps found the libraries; the drivers loaded at run time are declared by hand.
dpkg-deb -f "$desktop" Depends | grep -q 'libqt6widgets6' || fail "dependências do programa incompletas"
dpkg-deb -f "$desktop" Depends | grep -q 'libqt6sql6-sqlite' || fail "driver SQLite não declarado"
dpkg-deb -f "$desktop" Depends | grep -q 'libqt6svg6' || fail "motor de ícones SVG não declarado"
dpkg-deb -f "$desktop" Recommends | grep -q 'breeze-icon-theme' || fail "tema de ícones não recomendado"
dpkg-deb -f "$server" Depends | grep -q 'libsqlite3-0' || fail "dependências do servidor incompletas"
dpkg-deb -f "$server" Depends | grep -q 'libpq5' || fail "libpq5 não declarada"
dpkg-deb -f "$server" Depends | grep -q 'libsystemd0' || fail "libsystemd0 não declarada"

# Hardening: the compile lines carry dpkg-buildflags' flags, and each ELF file of the packages
# is position independent, with relro and bindnow.
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
  grep -q -- "$flag" "$build/compile_commands.json" || fail "compilado sem $flag"
done
for deb in "$desktop" "$server"; do
  dpkg-deb -x "$deb" "$work/tree"
done
while IFS= read -r elf; do
  name=${elf#"$work/tree"}
  [ "$(readelf -h "$elf" | awk '/Type:/ {print $2}')" = DYN ] || fail "$name não é PIE"
  # grep reads the whole output (no -q): a closed pipe would fail the command under pipefail.
  readelf -lW "$elf" | grep GNU_RELRO >/dev/null || fail "$name sem relro"
  readelf -dW "$elf" | grep -E 'BIND_NOW|FLAGS_1.*NOW' >/dev/null || fail "$name sem bindnow"
  ! readelf -SW "$elf" | grep '\.comment' >/dev/null || fail "$name com a seção .comment"
done < <(find "$work/tree" -type f \( -path '*/bin/*' -o -name '*.so' \))
objdump -T "$work/tree/usr/bin/kov_appserver" | grep __stack_chk_fail >/dev/null ||
  fail "kov_appserver sem o protetor de pilha"

# What the maintainer scripts do is tested on a Debian system of its own (debian_system_test.sh).

# Pedantic, informational tags shown: whatever lintian lists is a fault, or an override with its
# reason in packaging/debian/*/lintian-overrides.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic --tag-display-limit 0 \
  "$desktop" "$server" >"$work/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian.log" >"$work/tags" || true
[ ! -s "$work/tags" ] || { cat "$work/tags" >&2; fail "lintian --pedantic listou etiquetas"; }
echo "pacotes conferidos: $(basename "$desktop") $(basename "$server")"
