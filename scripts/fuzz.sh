#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer, AddressSanitizer and UBSan in
# build/fuzz (only the targets and the libraries they need), then runs every target for
# SECONDS (default 10) on a scratch copy of its seed corpus. Fails when a target finds a crash.
set -euo pipefail
seconds="${1:-10}"
cd "$(dirname "$0")/.."

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTESSILO_LIBFUZZER=ON -DTESSILO_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_all

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for corpus in tests/fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  mkdir -p "$scratch/$name"
  cp -R "$corpus." "$scratch/$name/"
  echo "fuzzing $name for ${seconds}s"
  (cd "$scratch" && "$OLDPWD/build/fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" \
    -print_final_stats=1 "$scratch/$name")
done
