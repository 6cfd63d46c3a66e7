#!/usr/bin/env bash
# Installs the build into a scratch prefix from an empty folder, which stays empty, then runs the installed server and the installed host
# against it headless: the host must find the package and its resource module in
# lib/<multiarch>/kov13000/, with nothing of the build tree beside it.
# Usage: scratch_prefix_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill -TERM "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FALHA: $*" >&2; exit 1; }

prefix="$work/prefix"
# Run from a folder of its own, which the install must leave as it was: it writes only the prefix
# (and the build folder).
mkdir "$work/cwd"
(cd "$work/cwd" && cmake --install "$build" --prefix "$prefix") >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
[ -z "$(ls -A "$work/cwd")" ] || fail "cmake --install escreveu onde rodou: $(ls -A "$work/cwd")"

pkgdir="$prefix/lib/$KOV_MULTIARCH/kov13000"
for file in bin/kov_host bin/kov_appserver \
            "lib/$KOV_MULTIARCH/kov13000/Pkg_KOV13000.so" \
            "lib/$KOV_MULTIARCH/kov13000/Pkg_KOV13000.pt_BR.rcc" \
            "lib/$KOV_MULTIARCH/kov13000/libkov_platform.so" \
            "lib/$KOV_MULTIARCH/kov13000/libkov_qtview.so" \
            share/applications/kov_host.desktop share/icons/hicolor/scalable/apps/kov_host.svg \
            share/icons/hicolor/16x16/apps/kov_host.png share/icons/hicolor/256x256/apps/kov_host.png \
            share/man/man1/kov_host.1.gz share/man/man1/kov_appserver.1.gz \
            share/doc/kov13000/ajuda/ajuda.html etc/kov13000/kov_appserver.conf etc/kov13000/kov_host.conf \
            lib/systemd/system/kov_appserver.service lib/systemd/system/kov_appserver-backup.timer; do
  [ -e "$prefix/$file" ] || fail "$file não foi instalado"
done
if [ -x "$build/bin/kov_ferioper" ]; then
  "$prefix/bin/kov_ferioper" --help >/dev/null || fail "o kov_ferioper instalado não roda"
fi
[ ! -e "$prefix/bin/Pkg_KOV13000.so" ] || fail "o pacote foi instalado ao lado do programa"
grep -q '^Exec=kov_host' "$prefix/share/applications/kov_host.desktop" || fail "entrada de menu sem Exec"
zcat "$prefix/share/man/man1/kov_appserver.1.gz" | grep -q '^\.SH ARQUIVO DE CONFIGURAÇÃO' ||
  fail "página de manual incompleta"

# No settings of the machine's user take part; the installed settings files are examples.
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
database="sqlite:$work/dados/kov13000.sqlite"
"$prefix/bin/kov_appserver" --port 0 --database "$database" --demo-data 2>"$work/server.log" &
server=$!
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/.*listening on [^ :]*:\([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; fail "o servidor instalado não partiu"; }
  sleep 0.1
done
[ -n "$port" ] || fail "o servidor instalado não informou a porta"

"$prefix/bin/kov_appserver" --database "$database" --check >/dev/null || fail "--check no servidor instalado"

# The library search of the build tree stays out: only the installed run path may serve.
status=0
env -u LD_LIBRARY_PATH "$prefix/bin/kov_host" --headless --open --porta "$port" \
  --operador 000000000001 --banco "$database" >"$work/host.out" 2>"$work/host.err" || status=$?
if [ "$status" != 0 ] || [ -s "$work/host.err" ]; then
  cat "$work/host.err" >&2
  fail "o kov_host instalado terminou com $status"
fi
platform=$(ldd "$prefix/bin/kov_host" | grep 'libkov_platform.so')
[ "$(readlink -f "$(echo "$platform" | awk '{print $3}')")" = "$pkgdir/libkov_platform.so" ] ||
  fail "kov_host não usa a biblioteca instalada: $platform"
echo "instalação em $prefix conferida"
