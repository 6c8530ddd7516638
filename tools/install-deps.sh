#!/usr/bin/env bash
# Installs the Debian packages the game, its build and its tests need, if
# any is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsfml-dev libopenal-dev libx11-dev libxrandr-dev libgl-dev libgtest-dev fonts-dejavu-core
  xvfb xauth xdotool x11-apps imagemagick sox strace valgrind
  openbox wmctrl x11-utils x11-xserver-utils
  x11-xkb-utils xkb-data libxtst-dev
  clang-14 libclang-rt-14-dev llvm-14
  dpkg-dev file lintian
  doxygen
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
