#!/usr/bin/env bash
# Every option that a program's --help lists is an entry of its man page, as the build generated
# the page from the program's own option table; the pages are valid roff (groff, where present,
# gives no warning but those of line breaking) and no template marker is left in them.
# Usage: man_pages_test.sh BUILD_DIR
set -euo pipefail
build=$1
fail() { echo "FALHA: $*" >&2; exit 1; }

check_page() {
  local program=$1
  local page="$build/man/$program.1.gz"
  [ -f "$page" ] || fail "$page não foi gerada"
  local help entries missing=()
  help=$(ASAN_OPTIONS=detect_leaks=0 "$build/bin/$program" --help) || fail "$program --help"
  entries=$(zcat "$page" | grep -E '^\.(B|BI) ') || fail "$page sem entradas"
  local options
  options=$(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u)
  [ -n "$options" ] || fail "$program --help não lista opções"
  for option in $options; do
    grep -qF -- "${option//-/\\-}" <<<"$entries" || missing+=("$option")
  done
  ((${#missing[@]} == 0)) || fail "$program(1) não descreve ${missing[*]}, que --help lista"
  ! zcat "$page" | grep -E '^@[A-Z_]+@$' >/dev/null || fail "$program(1) com marcador do modelo"
  if command -v groff >/dev/null; then
    local warnings
    # A line that cannot be broken at the terminal's width (a long URI) is layout, not a fault;
    # lintian leaves those warnings out too.
    warnings=$(zcat "$page" | groff -k -man -Tutf8 -ww -z 2>&1 |
      grep -vE "warning.*(can't break|cannot adjust) line") || true
    [ -z "$warnings" ] || fail "groff em $program(1): $warnings"
  fi
  echo "$program(1): $(wc -w <<<"$options") opções de --help, todas na página"
}

check_page kov_appserver
check_page kov_host
check_page kov_ferioper
