#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root (debootstrap, minbase)
# with apt, starts both programs there, then removes and purges it and compares
# the root's files with those before the install. As root; slow (a few minutes,
# mostly downloads), so not part of CI. Usage:
#   scripts/check-deb-install.sh [DEB]   (default: build/lamp-draw-config_*_amd64.deb)
# The pristine root is kept in $DEB_ROOT_BASE (default /tmp/deb-root, made by
# debootstrap when missing); each run works on a copy of it.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls build/lamp-draw-config_*_amd64.deb | head -n1)}
deb=$(realpath "$deb")
version=$(dpkg-deb --field "$deb" Version)
base=${DEB_ROOT_BASE:-/tmp/deb-root}
mirror=${DEB_MIRROR:-http://deb.debian.org/debian}

if [ ! -x "$base/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
  echo "+ debootstrap --variant=minbase bookworm $base $mirror"
  debootstrap --variant=minbase bookworm "$base" "$mirror"
fi

root=$(mktemp -d /tmp/deb-install-check.XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root" "$root".*
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
              DEBIAN_FRONTEND=noninteractive "$@"; }
# Every file and directory of the root but the kernel's and the package cache's.
snapshot() { (cd "$root" && find . -xdev -path ./proc -prune -o -path ./tmp -prune -o -print | sort); }

in_root apt-get update -qq
snapshot > "$root.before"
cp "$deb" "$root/tmp/"
# Without recommends: what Depends pulls must be enough for both programs.
echo "+ apt-get install --no-install-recommends ./$(basename "$deb")"
in_root sh -c "cd /tmp && apt-get install -y --no-install-recommends ./$(basename "$deb")" > "$root.install.log" 2>&1 \
  || { cat "$root.install.log"; exit 1; }
sed -n '/^The following NEW/,/upgraded/p' "$root.install.log"
in_root dpkg -L lamp-draw-config > "$root.files"

echo "+ lamp-draw-ctl --version"
shown=$(in_root lamp-draw-ctl --version)
echo "$shown"
[ "$shown" = "lamp-draw-ctl $version" ] || { echo "expected 'lamp-draw-ctl $version'" >&2; exit 1; }

echo "+ QT_QPA_PLATFORM=offscreen lamp-draw-config (5 s, in a scratch home)"
status=0
in_root sh -c 'mkdir -p /tmp/home && cd /tmp/home && HOME=/tmp/home QT_QPA_PLATFORM=offscreen timeout 5 lamp-draw-config' \
  > "$root.window.log" 2>&1 || status=$?
cat "$root.window.log"
[ "$status" = 124 ] || { echo "lamp-draw-config ended with status $status before 5 s" >&2; exit 1; }
echo "still running after 5 s (stopped by timeout)"

echo "+ apt-get remove lamp-draw-config"
in_root apt-get remove -y lamp-draw-config 2>&1 | tail -n 1
left=0
while read -r f; do
  if [ -f "$root$f" ] || [ -L "$root$f" ]; then echo "left after remove: $f" >&2; left=1; fi
done < "$root.files"
[ "$left" = 0 ] || exit 1
echo "none of its $(wc -l < "$root.files") paths' files is left"

# With no conffiles dpkg forgets the package on removal; purge what it still knows.
echo "+ dpkg-query -W -f='\${db:Status-Abbrev}' lamp-draw-config"
known=$(in_root dpkg-query -W -f='${db:Status-Abbrev}' lamp-draw-config 2>&1 || true)
echo "$known"
if in_root dpkg-query -W lamp-draw-config >/dev/null 2>&1; then
  echo "+ apt-get purge lamp-draw-config"
  in_root apt-get purge -y lamp-draw-config 2>&1 | tail -n 1
fi
echo "+ apt-get autoremove --purge (what the install pulled)"
in_root apt-get autoremove --purge -y 2>&1 | grep -E 'to remove'
snapshot > "$root.after"
echo "+ files added or removed since before the install (apt's and dpkg's own records aside)"
all=$(diff "$root.before" "$root.after" | grep -c '^[<>]' || true)
changes=$(diff "$root.before" "$root.after" | grep '^[<>]' \
  | grep -v -E '^[<>] \./var/(lib/apt|lib/dpkg|cache/apt|cache/debconf|cache/ldconfig|log)(/|$)|^[<>] \./etc/ld\.so\.cache$' || true)
echo "${changes:-none} ($all paths differ in all, in apt's and dpkg's records)"
[ -z "$changes" ] || { echo "the root differs from before the install" >&2; exit 1; }
echo "check-deb-install: $(basename "$deb") installs, runs and leaves nothing"
