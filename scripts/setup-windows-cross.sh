#!/usr/bin/env bash
# Installs what the Windows build on Linux needs on Debian 12 (as root): the
# MinGW-w64 compilers, Wine to run the tests and the installer, NSIS for the
# installer, Xvfb and ImageMagick for the window under Wine, the host's Qt
# Linguist tools (lupdate, lrelease: the cross-build embeds the translations with
# them) and Qt's own Chinese texts for the package, and the host's compiler,
# CMake and Qt for the Linux controller simulator that the COM-port test under
# Wine talks to. The Qt for MinGW itself is not a Debian package (see README,
# "Windows").
set -euo pipefail
packages=(
  g++-mingw-w64-x86-64-posix ninja-build
  wine wine64 fonts-wine
  nsis
  xvfb xauth x11-utils imagemagick
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  g++ cmake make pkg-config qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev
  xz-utils  # the Qt for MinGW comes as a .tar.xz
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
