#!/usr/bin/env bash
# Runs a Windows test program under wine on a virtual display of its own, in
# a wine prefix of its own (a prefix's desktop keeps the display it was
# started with): on_virtual_display.sh WINE PROGRAM ARGUMENTS...
set -euo pipefail
work=$(mktemp -d)
# Xvfb is this script's own child, so that the signal at the end reaches it
# and nothing else; it names its display in a file once it takes clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
x_pid=$!
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  kill "$x_pid" 2>/dev/null || true
  wait "$x_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
read -r display <"$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display WINEPREFIX=$work/prefix WINEDEBUG=-all
timeout 180 wineboot -i >/dev/null 2>&1 || true
wineserver -w
"$@"
