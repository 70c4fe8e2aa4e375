#!/usr/bin/env bash
# Runs the README's Windows recipe in a fresh Debian 12 root (debootstrap,
# minbase): a copy of this checkout's HEAD with ../shared/qt6-mingw beside it,
# then `bash scripts/setup-windows-cross.sh && scripts/build-windows.sh --package`
# as root inside it, and checks that the installer and the ZIP were made. As
# root; slow (downloads and a whole cross-build), so not part of CI.
# The pristine root is kept in $DEB_ROOT_BASE (default /tmp/deb-root, shared
# with scripts/check-deb-install.sh); each run works on a copy of it.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${DEB_ROOT_BASE:-/tmp/deb-root}
mirror=${DEB_MIRROR:-http://deb.debian.org/debian}
shared=$(realpath ../shared)

if [ ! -x "$base/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
  echo "+ debootstrap --variant=minbase bookworm $base $mirror"
  debootstrap --variant=minbase bookworm "$base" "$mirror"
fi

root=$(mktemp -d /tmp/windows-recipe-check.XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mkdir -p "$root/src/main" "$root/src/shared/qt6-mingw"
git archive HEAD | tar -x -C "$root/src/main"
cp "$shared"/qt6-mingw/* "$root/src/shared/qt6-mingw/"

echo "+ (in the fresh root) bash scripts/setup-windows-cross.sh && scripts/build-windows.sh --package"
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
  sh -c 'cd /src/main && bash scripts/setup-windows-cross.sh && scripts/build-windows.sh --package'
ls "$root"/src/main/build-win/*-win64.exe "$root"/src/main/build-win/*-win64.zip
echo "check-windows-recipe: the recipe built the installer and the ZIP in a fresh Debian 12 root"
