#!/usr/bin/env bash
# Installs the Debian packages Torello builds and runs with, only those that are missing.
# Quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev libfmt-dev libssl-dev libcurl4-openssl-dev libgif-dev
  libsqlite3-dev sqlite3 libunibreak-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth fonts-dejavu-core fonts-noto-core fonts-noto-cjk time
  python3 python3-matplotlib clang-format-14
  dpkg-dev desktop-file-utils appstream man-db debootstrap
)
# `make fuzz` builds with clang and its libFuzzer runtime.
[ "${1:-}" = "--fuzz" ] && packages+=(clang libclang-rt-14-dev)
# `make web` and its test: emscripten, the tools that build the libraries from Debian's sources
# (scripts/build-web-deps.sh), the font subsetter, and the browser the smoke test drives.
[ "${1:-}" = "--web" ] && packages+=(emscripten dpkg-dev tcl python3-fonttools python3-brotli chromium nodejs)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
