#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes of it with the
# root .clang-format; lists those files. With --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v clang-format-14 || command -v clang-format)
mapfile -d '' files < <(git ls-files -z '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
# One run over every file; clang-format names each deviation "file:line:col: error: ...".
if ! report=$("$formatter" --dry-run -Werror "${files[@]}" 2>&1); then
  echo "Arquivos fora do formato (scripts/check-format.sh --fix os formata):" >&2
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
