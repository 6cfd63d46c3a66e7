#!/usr/bin/env bash
# A build without test hooks (release, package) has none of the server's test-only options: its
# --help and its man page do not list them, and the server refuses them.
# Usage: release_help_test.sh BUILD_DIR
set -euo pipefail
build=$1
fail() { echo "FALHA: $*" >&2; exit 1; }
server="$build/bin/kov_appserver"

help=$("$server" --help) || fail "kov_appserver --help"
grep -q -- '--max-connections' <<<"$help" || fail "--help sem as opções do servidor"
! grep -q -- '--test-' <<<"$help" || fail "--help lista opções de teste: $(grep -- '--test-' <<<"$help")"
! zcat "$build/man/kov_appserver.1.gz" | grep 'test\\-' >/dev/null || fail "kov_appserver(1) lista opções de teste"
for option in --test-exit-after-commit --test-without-features; do
  status=0
  "$server" "$option" 1 --check >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$option foi aceita (saída $status)"
done
echo "kov_appserver sem opções de teste"
