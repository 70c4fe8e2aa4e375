#!/usr/bin/env bash
# The Windows part of CI: cross-build with MinGW-w64, the tests under Wine
# (the COM-port upload against the simulator among them), the installer and
# the ZIP, and the installer checked under Wine. Runs when a Qt for MinGW-w64
# is at hand (QT_MINGW_PREFIX, or the archive in ../shared/qt6-mingw) and says
# plainly that it skips otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${LD_WINDOWS_BUILD_DIR:-build-win}

if [ -z "${QT_MINGW_PREFIX:-}" ] && ! ls ../shared/qt6-mingw/qt6-mingw-*.tar.xz >/dev/null 2>&1; then
  echo "Windows build SKIPPED: no Qt for MinGW-w64 (neither QT_MINGW_PREFIX nor ../shared/qt6-mingw/qt6-mingw-*.tar.xz);"
  echo "the cross-build, the tests under Wine and the installer check did not run."
  exit 0
fi

start=$(date +%s)
times=()
failed=()
run() {
  local name=$1
  shift
  local t0
  t0=$(date +%s)
  echo "=== $name"
  "$@"
  local status=$?
  times+=("$(printf '%-26s %4ss  %s' "$name" $(($(date +%s) - t0)) "$([ $status -eq 0 ] && echo ok || echo "FAILED ($status)")")")
  ((status == 0)) || failed+=("$name")
  return $status
}

run "packages" bash scripts/setup-windows-cross.sh || exit 1
if run "cross-build and package" scripts/build-windows.sh --build-dir "$build" --package; then
  run "tests under Wine" ctest --test-dir "$build" -j2 --output-on-failure --timeout 300
  run "installer under Wine" scripts/check-windows-installer.sh "$(ls "$build"/lamp-draw-config-*-win64.exe | head -n1)" \
    "$build/installer-check"
fi

echo "=== Windows part: $(($(date +%s) - start)) s"
printf '  %s\n' "${times[@]}"
if ((${#failed[@]})); then
  echo "Windows part FAILED: ${failed[*]}"
  exit 1
fi
echo "Windows part passed"
