#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what the repository's .clang-format makes of it.
# `scripts/check-format.sh --fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- 'src/*.h' 'src/*.cpp' 'app/*.cpp' 'app/*.h' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'tools/*.h' 'tools/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp')
else
  mapfile -d '' files < <(find src app tests bench tools fuzz \( -name '*.h' -o -name '*.cpp' \) -print0)
fi
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
if ! "$format" --dry-run --Werror "${files[@]}" 2>/tmp/check-format.$$; then
  grep -E '^[^ ].*: error:' /tmp/check-format.$$ | sed -E 's/:[0-9]+:[0-9]+: error:.*//' | sort -u | sed 's/^/unformatted: /'
  rm -f /tmp/check-format.$$
  echo "format with: scripts/check-format.sh --fix"
  exit 1
fi
rm -f /tmp/check-format.$$
echo "every C++ file is formatted"
