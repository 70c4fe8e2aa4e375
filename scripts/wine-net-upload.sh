#!/usr/bin/env bash
# The Windows build's lamp-draw-ctl under Wine uploads to a controller behind a
# serial device server: ser2net on this machine in front of the Linux
# controller simulator's pseudo-terminal, once over rfc2217:// and once over
# tcp://. The document's time-out of 65535 puts FF FF into the frame, which
# RFC 2217 must send doubled and the controller must receive single.
#   wine-net-upload.sh RUNNER CTL_EXE SIMULATOR
# RUNNER is the build's wine-run.sh; SIMULATOR is ld-controller-sim of a Linux
# build. Exit status 77 (skipped) without a simulator or ser2net.
set -uo pipefail
runner=$1 ctl=$2 simulator=${3:-}

if [ -z "$simulator" ] || [ ! -x "$simulator" ]; then
  echo "SKIPPED: no Linux controller simulator (configure with -DLD_HOST_SIMULATOR=<linux build>/ld-controller-sim)"
  exit 77
fi
ser2net=$(command -v ser2net || ls /usr/sbin/ser2net 2>/dev/null || true)
if [ -z "$ser2net" ]; then
  echo "SKIPPED: ser2net is not installed (scripts/setup-debian.sh installs it)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-net.XXXXXX")
pids=()
stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

export WINEPREFIX=$("$runner" --prefix)
export WINEDEBUG=${WINEDEBUG:--all}
winpath() { echo "Z:${1//\//\\}"; }

printf '[Config]\r\nComboBox_DYS=0\r\nEdit_TimeOut=65535\r\n' > "$work/settings.ini"
expected=$("$runner" "$ctl" encode "$(winpath "$work/settings.ini")" --format hex | tr -d '\r')
# Bytes 11 and 12 carry the time-out, high byte first.
if [ "$(echo "$expected" | cut -d' ' -f11-12)" != "FF FF" ]; then
  echo "the frame does not carry FF FF at bytes 11-12: ${expected:0:60}"
  exit 1
fi

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

failed=0
for mode in rfc2217 tcp; do
  "$simulator" --model LD-100 --frame-out "$work/$mode.bin" >"$work/$mode-sim.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    [ -s "$work/$mode-sim.log" ] && break
    sleep 0.1
  done
  device=$(head -n1 "$work/$mode-sim.log")
  port=$(free_port)
  accepter="tcp,127.0.0.1,$port"
  [ "$mode" = rfc2217 ] && accepter="telnet(rfc2217),$accepter"
  printf 'connection: &line\n  accepter: %s\n  connector: serialdev,%s,115200n81,local\n' \
    "$accepter" "$device" > "$work/$mode.yaml"
  "$ser2net" -n -d -c "$work/$mode.yaml" -P "$work/$mode.pid" >"$work/$mode-ser2net.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done

  echo "+ lamp-draw-ctl.exe upload --port $mode://127.0.0.1:$port ($device)"
  "$runner" "$ctl" upload "$(winpath "$work/settings.ini")" --port "$mode://127.0.0.1:$port" --no-ledger
  status=$?
  stop_all
  received=$(od -An -v -tx1 "$work/$mode.bin" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//' | tr a-f A-F)
  if [ "$status" -ne 0 ]; then
    echo "FAILED ($mode): exit status $status"
    failed=1
  elif [ "$received" != "$expected" ]; then
    echo "FAILED ($mode): the controller received other bytes than the frame"
    echo "  expected: ${expected:0:120}"
    echo "  received: ${received:0:120}"
    failed=1
  else
    echo "PASSED ($mode): the controller received the frame byte for byte"
  fi
done
exit $failed
