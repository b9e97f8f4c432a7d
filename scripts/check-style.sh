#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it
# with the root's .clang-format. Checks the files changed since the last
# commit (staged, unstaged, untracked) and those of the last commit; with
# "--all", every tracked file.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing" >&2; exit 1; }
if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <({ git diff --name-only HEAD 2>/dev/null; git ls-files --others --exclude-standard;
    git diff --name-only HEAD~1 HEAD 2>/dev/null; } | grep -E '\.(cpp|h)$' | sort -u)
fi
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "style: $f differs from clang-format (run: clang-format -i $f)" >&2
    bad=1
  fi
done
exit $bad
