#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when all are present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  clang-format-14 clang-tidy-14
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev
  fonts-lato fonts-dejavu-core fonts-dejavu-extra
  libopenal-dev libsndfile1-dev nlohmann-json3-dev libssl-dev libcairo2-dev
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql libcurl4-openssl-dev
  libboost-dev prometheus redis-server libhiredis-dev wrk
  desktop-file-utils appstream dpkg-dev lintian ccache
  emscripten python3 chromium firefox-esr node-ws xvfb xauth openbox x11-utils imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
# A fresh machine's automatic updates may hold the package locks for minutes: wait for them
# (apt-get update takes no lock timeout, so it waits here; install waits through apt's own).
locks=${TESSILO_PACKAGE_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock}
locks_held() {
  local held
  held=$(lslocks --noheadings --output PATH 2>/dev/null) || return 1
  for lock in $locks; do grep -qxF "$lock" <<<"$held" && return 0; done
  return 1
}
if locks_held; then
  echo "Waiting for another package run to release the package lock (up to 10 minutes)..." >&2
  for _ in $(seq 300); do locks_held || break; sleep 2; done
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
  "${missing[@]}"
