#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the production sources (not tests, not
# benchmarks) of a configured build, one file per core; any finding fails.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build/asan; it needs compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 1; }
runner=run-clang-tidy-14
command -v "$runner" >/dev/null || runner=run-clang-tidy
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$runner" -quiet -p "$build" -j "$(nproc)" \
  "^$(pwd)/(app|engine|model|platform|play|presentation|services|tools)/" >"$log" 2>&1; then
  # Only the findings and the lines that show them; the runner also echoes every command.
  grep -v -e '^clang-tidy-14 ' -e '^\[' -e 'warnings* generated' -e '^Suppressed' \
    -e '^Use -header-filter' -e 'NOLINT' "$log" >&2 || cat "$log" >&2
  echo "clang-tidy found the above in the production sources" >&2
  exit 1
fi
