#!/usr/bin/env bash
# Cross-builds the Windows programs and tests with MinGW-w64, and with
# --package the installer and the ZIP.
#
#   scripts/build-windows.sh [--qt PREFIX] [--build-dir DIR] [--host-simulator FILE] [--package]
#
# --qt              a Qt for MinGW-w64 install prefix. Default: unpacked from
#                   ../shared/qt6-mingw/qt6-mingw-*.tar.xz into BUILD_DIR/qt.
# --build-dir       default build-win
# --host-simulator  ld-controller-sim of a Linux build, for the COM-port test
#                   under Wine. Default: build/ld-controller-sim when it exists,
#                   else one built in BUILD_DIR/host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

qt=${QT_MINGW_PREFIX:-}
build=build-win
simulator=
package=0
while (($#)); do
  case $1 in
    --qt) qt=$2; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    --host-simulator) simulator=$2; shift 2 ;;
    --package) package=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$build"
build=$(cd "$build" && pwd)

if [ -z "$qt" ]; then
  tarball=$(ls "$root"/../shared/qt6-mingw/qt6-mingw-*.tar.xz 2>/dev/null | head -n1 || true)
  if [ -z "$tarball" ]; then
    echo "No Qt for MinGW-w64: give --qt PREFIX or put qt6-mingw-*.tar.xz in ../shared/qt6-mingw" >&2
    exit 2
  fi
  qt=$build/qt/qt6-mingw
  stamp=$build/qt/.unpacked-$(basename "$tarball")
  if [ ! -f "$stamp" ] || [ "$tarball" -nt "$stamp" ]; then
    echo "Unpacking $(basename "$tarball") into $build/qt"
    rm -rf "$build/qt"
    mkdir -p "$build/qt"
    tar -C "$build/qt" -xJf "$tarball"
    touch "$stamp"
  fi
fi
if [ ! -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  echo "$qt is not a Qt 6 install prefix" >&2
  exit 2
fi

if [ -z "$simulator" ]; then
  if [ -x build/ld-controller-sim ]; then
    simulator=$root/build/ld-controller-sim
  else
    echo "Building the Linux controller simulator in $build/host"
    cmake -S . -B "$build/host" -DCMAKE_BUILD_TYPE=Release -DLD_BUILD_TESTS=OFF -DLD_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build/host" -j2 --target ld-controller-sim
    simulator=$build/host/ld-controller-sim
  fi
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] && generator=()
cmake -S . -B "$build" "${generator[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQT_MINGW_PREFIX="$qt" \
  -DCMAKE_BUILD_TYPE=Release \
  -DLD_HOST_SIMULATOR="$simulator"
cmake --build "$build" -j2

if ((package)); then
  (cd "$build" && cpack -C Release)
  ls -l "$build"/*-win64.exe "$build"/*-win64.zip
fi
