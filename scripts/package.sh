#!/usr/bin/env bash
# Builds the release game and its Debian package: build/release/tessilo_VERSION_ARCH.deb.
# Install it with `apt install ./build/release/tessilo_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSILO_BUILD_TESTS=OFF \
  -DTESSILO_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target tessilo tessilo_assets tessilo_icons
(cd build/release && cpack -G DEB)
