#!/usr/bin/env bash
# Fails, naming the lines, when a tracked C++ source is not as clang-format 14 writes it with the
# repository's .clang-format. `clang-format -i FILE` mends a file.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
if ! "$format" --version | grep -q 'version 14\.'; then
  echo "clang-format 14 is needed (other versions lay code out differently)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r "$format" --dry-run -Werror
else
  find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -r "$format" --dry-run -Werror
fi
