#!/usr/bin/env bash
# The Windows installer under Wine, as an operator meets it: a silent install
# into a fresh prefix, the tool started from its start-menu entry, its window
# seen and photographed, closed (it writes Config.ini in the folder it started
# in), then a silent uninstall that leaves no program file behind.
#
#   check-windows-installer.sh INSTALLER.exe [OUT_DIR]
#
# OUT_DIR (default: beside the installer, installer-check/) receives the prefix
# and installed-window.png.
set -uo pipefail
if [ $# -lt 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 INSTALLER.exe [OUT_DIR]" >&2
  exit 2
fi
# Wine binds its desktop to the display its server starts with: the whole
# check runs under one X server.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

installer=$(realpath "$1")
out=$(realpath -m "${2:-$(dirname "$installer")/installer-check}")
title='VK-抽奖控制器设置软件v2.0'
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
step() { echo "== $* ($(date +%T))"; }

export WINEPREFIX=$out/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export MAGICK_TEMPORARY_PATH=$out
rm -rf "$WINEPREFIX"
mkdir -p "$out"

step "fresh Wine prefix"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine' /v Version /d ${LD_WINE_VERSION:-win10} /f >/dev/null 2>&1
# There is no window manager on the X server: Wine draws the Windows frame.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# A Chinese Windows links its UI fonts to a Chinese face; here the system's
# WenQuanYi stands in, so that the caption bar shows the Chinese title too.
for face in Tahoma 'Tahoma Bold' 'MS Shell Dlg' 'MS Shell Dlg 2'; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
    /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
done

step "silent install: $(basename "$installer") /S"
wine "$installer" /S
echo "installer exit status $?"
timeout 120 wineserver -w
program="$WINEPREFIX/drive_c/Program Files/LampDrawConfig"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VK-抽奖控制器设置软件"
workdir="$WINEPREFIX/drive_c/users/Public/Documents/LampDrawConfig"
for f in lamp-draw-config.exe lamp-draw-ctl.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6SerialPort.dll Qt6Svg.dll \
         Qt6Sql.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll \
         libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll translations/qtbase_zh_CN.qm Uninstall.exe; do
  [ -f "$program/$f" ] || fail "not installed: $f"
done
echo "installed:"
(cd "$program" 2>/dev/null && find . -type f | sort | sed 's/^/  /')
shortcut="$menu/VK-抽奖控制器设置软件.lnk"
[ -f "$shortcut" ] || fail "no start-menu entry: $shortcut"
[ -f "$menu/Uninstall.lnk" ] || fail "no uninstaller in the start menu"

step "start from the start-menu entry"
# Wine takes the Windows language from the Unix locale (English where no Chinese
# locale is installed); the operator's language choice gives the Chinese window a
# Chinese Windows shows.
choice="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/LampDrawConfig"
mkdir -p "$choice" && printf 'zh\n' >"$choice/LanguageChoice.ini"
# Under Wine 8, Qt's GDI font engine draws no text in line edits (and so in
# editable lists) with Tahoma; the FreeType engine draws everything.
export WINEQT_QPA_PLATFORM=windows:fontengine=freetype
rm -f "$workdir/Config.ini"
if [ -f "$shortcut" ]; then
  timeout 30 wine start /unix "$shortcut"
else
  (cd "$workdir" && timeout 30 wine start /unix "$program/lamp-draw-config.exe")
fi
window=
for _ in $(seq 120); do
  window=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -n1)
  [ -n "$window" ] && break
  sleep 0.5
done
if [ -z "$window" ]; then
  fail "no window \"$title\" within 60 s"
  xwininfo -root -tree | head -30
else
  sleep 3 # the first paint
  geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  echo "window $window: $geometry"
  # Qt sizes the visible frame to 680 x 526 and, as on Windows 10, leaves out
  # the invisible resize borders (4 px left, right and bottom); Wine draws them.
  [ "$geometry" = "688x530" ] || fail "outer size $geometry, expected 680x526 plus Wine's 4 px borders: 688x530"
  import -window root "$out/installed-window.png" && echo "screenshot: $out/installed-window.png"

  step "close the window"
  wine taskkill /im lamp-draw-config.exe >/dev/null 2>&1 # WM_CLOSE, as the close box does
  timeout 60 wineserver -w
  if [ -f "$workdir/Config.ini" ]; then
    sections=$(grep -c '^\[' "$workdir/Config.ini")
    entries=$(grep -c '=' "$workdir/Config.ini")
    echo "Config.ini written in the start folder: $sections sections, $entries entries"
    [ "$entries" -eq 442 ] || fail "Config.ini holds $entries entries, expected 442"
  else
    fail "no Config.ini in $workdir after closing"
  fi
fi

step "silent uninstall"
wine "$program/Uninstall.exe" /S
timeout 120 wineserver -w
if [ -d "$program" ] && [ -n "$(find "$program" -type f)" ]; then
  fail "left behind after uninstalling:"
  find "$program" -type f | sed 's/^/  /'
fi
[ -e "$shortcut" ] && fail "start-menu entry left behind"

if ((failures)); then
  echo "installer check: $failures failure(s)"
  exit 1
fi
echo "installer check passed"
