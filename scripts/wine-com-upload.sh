#!/usr/bin/env bash
# The Windows build's upload through a COM port under Wine, against the Linux
# controller simulator: the simulator's pseudo-terminal becomes COM5 of the
# Wine prefix, then ComPortUploadTest drives the window's uploads through it.
#   wine-com-upload.sh RUNNER TEST_EXE SIMULATOR
# RUNNER is the build's wine-run.sh; SIMULATOR is ld-controller-sim of a Linux
# build. Exit status 77 (skipped) when there is no simulator to talk to.
set -uo pipefail
runner=$1 test_exe=$2 simulator=${3:-}
port=${LD_COM_PORT:-COM5}

if [ -z "$simulator" ] || [ ! -x "$simulator" ]; then
  echo "SKIPPED: no Linux controller simulator (configure with -DLD_HOST_SIMULATOR=<linux build>/ld-controller-sim)"
  exit 77
fi

# The windows platform plugin (the one operators run) needs a display, and Wine
# binds its desktop to the display of the server's first process: the whole
# run, server restart included, happens under one X server.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-com.XXXXXX")
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null
    wait "$sim_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$simulator" --model LD-100 --frame-out "$work/frame.bin" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.log" ] && break
  sleep 0.1
done
device=$(head -n1 "$work/sim.log")
case $device in
  /dev/*) ;;
  *) echo "the simulator did not start: $device"; exit 1 ;;
esac

# Wine's mount manager makes the port from this entry: the prefix's
# dosdevices link and the system's serial-port map, which the port list reads.
# It reads the entry when the Wine server starts, hence the restart.
export WINEPREFIX=$("$runner" --prefix)
export WINEDEBUG=${WINEDEBUG:--all}
number=${port#COM}
wine reg add 'HKLM\Software\Wine\Ports' /v "$port" /d "$device" /f >/dev/null 2>&1
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
"$runner" cmd /c exit >/dev/null 2>&1 # the server starts again and maps the port
link=$(readlink "$WINEPREFIX/dosdevices/com$number")
if [ "$link" != "$device" ]; then
  echo "Wine did not map $port: dosdevices/com$number -> '${link}', expected $device"
  exit 1
fi
echo "$port -> $device"

# Qt SerialPort's Windows backend crashed after a close from inside the reply
# handling only with the windows platform plugin's event dispatcher.
export LD_COM_PORT=$port
export LD_SIM_FRAME="Z:${work//\//\\}\\frame.bin"
export QT_QPA_PLATFORM=windows
"$runner" "$test_exe"
status=$?

wine reg delete 'HKLM\Software\Wine\Ports' /v "$port" /f >/dev/null 2>&1
rm -f "$WINEPREFIX/dosdevices/com$number"
# The server's desktop belongs to this display, which ends with the script.
wineserver -k 2>/dev/null
echo "--- simulator log"
tail -n +2 "$work/sim.log"
releases=$(grep -c '^release$' "$work/sim.log")
if [ "$status" -eq 0 ] && [ "$releases" -ne 2 ]; then
  echo "the simulator saw $releases releases, expected 2"
  status=1
fi
exit $status
