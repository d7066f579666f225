#!/usr/bin/env bash
# Builds the release game and its Debian package: build/package/tessilo_VERSION_ARCH.deb.
# Install it with `apt install ./build/package/tessilo_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSILO_BUILD_TESTS=OFF \
  -DTESSILO_BUILD_BENCH=OFF >/dev/null
cmake --build build/package --target tessilo tessilo_assets tessilo_icons
(cd build/package && cpack -G DEB)
