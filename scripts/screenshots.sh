#!/usr/bin/env bash
# Takes the README's pictures (docs/tela.png, docs/descricao.png, docs/cadastramento.png) of the
# screen and its dialogs under a virtual X display, against a throwaway demo server. For manual
# use after a release build; needs xvfb, twm, xdotool and imagemagick (scripts/setup.sh installs
# them).
# Usage: [SCREEN=WIDTHxHEIGHT] scripts/screenshots.sh [SCALE]   (defaults 1280x800 and 1)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/bin
scale="${1:-1}"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

"$bin/kov_appserver" --demo-data --port 0 --database "sqlite:$work/kov.sqlite" \
  >"$work/server.out" 2>"$work/server.err" &
for _ in $(seq 50); do grep -q "listening on" "$work/server.err" "$work/server.out" && break; sleep 0.1; done
port=$(grep -ho "listening on [^ ]*" "$work/server.err" "$work/server.out" | head -1 | sed 's/.*://')
# Days in the current year, which the screen opens on, whatever the demo data hold.
y=$(date +%Y)
sqlite3 "$work/kov.sqlite" "INSERT OR IGNORE INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES
  ('000000000001', '$y-01-01', 'Confraternização Universal'),
  ('000000000001', '$y-01-20', 'Dia de São Sebastião'),
  ('000000000001', '$y-04-21', 'Tiradentes'), ('000000000001', '$y-05-01', 'Dia do Trabalho'),
  ('000000000001', '$y-09-07', 'Independência do Brasil'),
  ('000000000001', '$y-10-12', 'Nossa Senhora Aparecida'), ('000000000001', '$y-11-02', 'Finados'),
  ('000000000001', '$y-11-15', 'Proclamação da República'), ('000000000001', '$y-12-25', 'Natal'),
  ('000000000001', '$y-07-13', 'Férias'), ('000000000001', '$y-07-14', 'Férias'),
  ('000000000001', '$y-07-15', 'Férias');"

export DISPLAY=:97
Xvfb "$DISPLAY" -screen 0 ${SCREEN:-1280x800}x24 >/dev/null 2>&1 &
sleep 1
# A window manager, so that windows have their titles and take the focus; windows go where the
# program puts them.
printf 'UsePPosition "on"\nDecorateTransients\nRandomPlacement\nNoGrabServer\nTitleFont "fixed"\nMenuFont "fixed"\nIconFont "fixed"\nResizeFont "fixed"\nIconManagerFont "fixed"\n' >"$work/twmrc"
twm -f "$work/twmrc" >/dev/null 2>&1 &
sleep 0.5
QT_SCALE_FACTOR="$scale" "$bin/kov_host" --open --operador 000000000001 --porta "$port" \
  --banco "sqlite:$work/kov.sqlite" >"$work/host.out" 2>&1 &
sleep 3
shot() { import -window root "$work/root.png"; convert "$work/root.png" -trim "docs/$1"; }
xdotool key Tab Tab Right Right Right
sleep 1
shot tela.png
xdotool key ctrl+shift+a
sleep 1
shot cadastramento.png
xdotool key Escape
sleep 1
xdotool key alt+m i
sleep 1
shot descricao.png
xdotool key Escape
sleep 0.5
cat "$work/host.out"
