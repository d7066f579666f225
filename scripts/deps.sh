#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when all are present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  clang-format-14 clang-tidy-14
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev
  fonts-lato fonts-dejavu-core fonts-dejavu-extra
  libopenal-dev libsndfile1-dev nlohmann-json3-dev libssl-dev libcairo2-dev
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql libcurl4-openssl-dev
  libboost-dev prometheus redis-server libhiredis-dev wrk
  desktop-file-utils appstream dpkg-dev ccache
  emscripten python3 chromium firefox-esr node-ws xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
