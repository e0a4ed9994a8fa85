#!/usr/bin/env bash
# Installs every Debian package that building the program, its tests and its benchmark need.
# Quiet, and quick when run again: apt is used only when a package is missing.
set -euo pipefail

PACKAGES=(
  # building
  cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libxcb1-dev libgl-dev libgtest-dev googletest
  # the end-to-end tests' helper programs
  libx11-dev libxfixes-dev libxtst-dev
  # the display, the sound server and the tools that drive and watch them
  xvfb xdotool x11-utils imagemagick pulseaudio pulseaudio-utils sox fonts-liberation procps
  # the formatting check
  clang-format
)

missing=()
for package in "${PACKAGES[@]}"; do
  if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done
((${#missing[@]} == 0)) && exit 0

sudo=()
if ((EUID != 0)); then
  if command -v sudo >/dev/null; then
    sudo=(sudo)
  else
    echo "deps.sh: missing ${missing[*]}, and neither root nor sudo to install them" >&2
    exit 1
  fi
fi

echo "deps.sh: installing ${missing[*]}"
log=$(mktemp)
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
  >"$log" 2>&1 </dev/null; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
