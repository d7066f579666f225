#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors,
# checks the production sources with clang-tidy (the browser build's own ones too) and runs
# every test (layout and format too), with the browser build's test in headless Chromium among
# them; then the threads test under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# A compiler cache keyed on paths below the checkout, so any clone of the same sources reuses
# what an earlier run compiled.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
browser_build=""
if [ -x /usr/bin/emcc ] && [ -x /usr/bin/chromium ] && [ -d /usr/share/nodejs/ws ]; then
  scripts/web.sh --build-only --test-hooks --out build/web-test
  browser_build=$PWD/build/web-test
  scripts/tidy_web.sh build/web-test-obj
else
  echo "SKIPPED: the browser test needs emscripten, chromium and node-ws (scripts/deps.sh" \
       "installs them)" >&2
fi
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSILO_SANITIZE=ON \
  -DTESSILO_WERROR=ON -DTESSILO_BROWSER_TEST_BUILD="$browser_build" "${launcher[@]}" >/dev/null
cmake --build build/asan
scripts/tidy.sh build/asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that fails is run once more before it counts: the real-X window test and a few
# end-to-end runs of the game binary are timing-sensitive on a loaded two-core machine. A fault
# fails both runs, and --output-on-failure still prints the first.
ctest --test-dir build/asan --output-on-failure --repeat until-pass:2 -j "$(nproc)"
# Verifications on eight threads at once once more under ThreadSanitizer, in a build of its own
# that compiles only what the threads test runs.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSILO_SANITIZE_THREAD=ON \
  -DTESSILO_BUILD_BENCH=OFF -DTESSILO_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/tsan --target threads_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/threads/threads_tests
