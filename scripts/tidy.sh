#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the production sources of a configured
# build (every compiled file outside tests/, bench/ and build folders) and the repository's own
# headers they include, one file per core; any finding fails.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build/asan; it needs compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 1; }
runner=run-clang-tidy-14
command -v "$runner" >/dev/null || runner=run-clang-tidy
root=$(printf '%s' "$(pwd)" | sed 's/[][\.*^$+?(){}|]/\\&/g')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$runner" -quiet -p "$build" -j "$(nproc)" -header-filter "^$root/" \
  "^$root/(?!tests/|bench/|build)" >"$log" 2>&1; then
  # Only the findings and the lines that show them; the runner also echoes every command.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v -e '^clang-tidy' -e 'warnings* generated' \
    -e '^Suppressed' -e '^Use -header-filter' -e 'NOLINT' >&2 || cat "$log" >&2
  echo "clang-tidy found the above in the production sources" >&2
  exit 1
fi
