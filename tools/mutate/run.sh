#!/usr/bin/env bash
# Applies each one-line change of a list to the module's code, one at a time: rebuilds the release
# preset, runs the tests, restores the file, and at the end prints the changes that no test caught.
# A developer's tool, not part of the test command (docs/mutation.md).
#
#   tools/mutate/run.sh [LIST] [CTEST ARGUMENTS...]
#
# LIST defaults to tools/mutate/mutations.list. Each line of it is FILE<TAB>ORIGINAL<TAB>REPLACEMENT:
# the file relative to the repository, a text that occurs exactly once in it, and what that text
# becomes ("\n" stands for a line break, so that a change can pick its line by its neighbours). Blank lines and lines starting with "#" are skipped. CTEST ARGUMENTS narrow
# the run (for instance -R 'scenario\.|package_tests'); the default runs every test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
list="${1:-$root/tools/mutate/mutations.list}"
shift || true
ctest_args=("$@")
cd "$root"

if ! git diff --quiet; then
  echo "mutate: the worktree has uncommitted changes; commit or stash them first" >&2
  exit 2
fi

backup=""
target=""
restore() {
  if [[ -n "$backup" ]]; then
    cp "$backup" "$target"
    rm -f "$backup"
    backup=""
  fi
}
trap restore EXIT INT TERM

build() { cmake --build --preset release -j 4 >/tmp/mutate-build.log 2>&1; }
run_tests() { ctest --preset release -j 4 "${ctest_args[@]}" >/tmp/mutate-ctest.log 2>&1; }

# Replaces ORIGINAL, which must occur exactly once; exit 3 otherwise. "\n" in either text is a
# line break, so that a change can pick its line by the lines around it.
apply() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
path, original, replacement = (a.replace("\\n", "\n") for a in sys.argv[1:4])
with open(path, encoding="utf-8") as f:
    text = f.read()
if text.count(original) != 1:
    sys.exit(3)
with open(path, "w", encoding="utf-8") as f:
    f.write(text.replace(original, replacement, 1))
PY
}

echo "mutate: building the unchanged code"
build || { echo "mutate: the unchanged code does not build (/tmp/mutate-build.log)" >&2; exit 2; }
run_tests || { echo "mutate: the tests fail on the unchanged code (/tmp/mutate-ctest.log)" >&2; exit 2; }

survivors=()
number=0
while IFS=$'\t' read -r file original replacement || [[ -n "$file" ]]; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  number=$((number + 1))
  label="$number. $file: '$original' -> '$replacement'"
  target="$file"
  backup="$(mktemp)"
  cp "$file" "$backup"
  if ! apply "$file" "$original" "$replacement"; then
    echo "$label: NOT APPLIED (the text does not occur exactly once)"
    restore
    survivors+=("$label (not applied)")
    continue
  fi
  if ! build; then
    echo "$label: does not build"
  elif run_tests; then
    echo "$label: NOT CAUGHT"
    survivors+=("$label")
  else
    echo "$label: caught by $(grep -cE '^[[:space:]]*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted)\)' /tmp/mutate-ctest.log || true) tests"
  fi
  restore
done <"$list"

echo "mutate: rebuilding the unchanged code"
build
echo
if ((${#survivors[@]} == 0)); then
  echo "mutate: every change was caught"
else
  echo "mutate: changes no test caught:"
  printf '  %s\n' "${survivors[@]}"
  exit 1
fi
