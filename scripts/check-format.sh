#!/usr/bin/env bash
# Checks that every C++ line changed since the house format was adopted
# follows .clang-format. Only changed lines are checked, so older code is
# reformatted when someone works on it, not in one sweep.
# Usage: scripts/check-format.sh [BASE]   (fix with: git clang-format BASE)
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-}
if [[ -z "$base" ]]; then
  base=$(git log --diff-filter=A --format=%H -- .clang-format 2>/dev/null | tail -1)
fi
if [[ -z "$base" ]] || ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  # A shallow checkout without the base: check what the last commit changed.
  base=HEAD~1
  git cat-file -e "$base^{commit}" 2>/dev/null || { echo "format check: no history to compare with"; exit 0; }
fi
out=$(git clang-format --binary clang-format --diff --extensions cpp,h "$base" -- 2>&1 || true)
case "$out" in
  ""|"no modified files to format"|"clang-format did not modify any files")
    echo "format check: clean since ${base:0:12}"; exit 0 ;;
esac
echo "$out"
echo "format check: the lines above are not in the house format; run: git clang-format $base" >&2
exit 1
