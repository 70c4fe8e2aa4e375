#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root).
# Skips the package index update when everything is already there.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev
  # the ledger: Qt's SQLite driver, and Debian's sqlite3 client, which its tests read it with
  libqt6sql6-sqlite sqlite3
  # lupdate and lrelease for translations/, and Qt's own Chinese texts (qtbase_zh_CN.qm)
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libbenchmark-dev
  fonts-wqy-microhei
  xvfb xauth
  # the serial device server the network port's tests run against
  ser2net
  # the Debian package: dpkg-shlibdeps for cpack, the validators for scripts/check-deb.sh
  dpkg-dev file lintian desktop-file-utils appstream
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
