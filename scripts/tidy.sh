#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the production sources of a configured
# build (every compiled file outside tests/, bench/ and build folders) and the repository's own
# headers they include, one file per core; any finding fails. A file that passed is not checked
# again until the file, a header it includes, its command or the tools change
# (scripts/tidy_files.py; the record is kept in ~/.cache/tessilo-tidy, TESSILO_TIDY_CACHE).
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build/asan; it needs compile_commands.json)
# TIDY_NINJA_DIR names the build folder whose ninja log lists each file's headers, when
# BUILD_DIR holds only a compile database.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 1; }
exec python3 scripts/tidy_files.py "$build" "$PWD" "${TESSILO_TIDY_CACHE:-$HOME/.cache/tessilo-tidy}" \
  "${TIDY_NINJA_DIR:-$build}"
