#!/usr/bin/env bash
# Builds the Debian package from the README's build folder and validates it:
# the desktop entry, the AppStream metainfo and the whole package (lintian).
# Fails on any error; every lintian warning left must be overridden with its
# reason in packaging/linux/lintian-overrides. Run after the README's build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

cmake --build "$build" -j2 --target lamp-draw-config lamp-draw-ctl linux_package_docs
(cd "$build" && cpack -G DEB)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$build/lamp-draw-config_${version}_amd64.deb"
[ -f "$deb" ] || { echo "check-deb: $deb was not made" >&2; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
echo "+ dpkg-deb --contents $deb"
dpkg-deb --contents "$deb"
echo "+ dpkg-deb --field $deb Depends Recommends"
dpkg-deb --field "$deb" Depends Recommends

echo "+ desktop-file-validate"
desktop-file-validate "$tree"/usr/share/applications/*.desktop
echo "+ appstreamcli validate --no-net"
appstreamcli validate --no-net --pedantic "$tree"/usr/share/metainfo/*.metainfo.xml
echo "+ lintian"
lintian --fail-on error,warning --display-info "$deb"
echo "check-deb: $deb is valid"
