#!/usr/bin/env bash
# Runs a Windows test program under wine on a virtual display of its own, in
# a wine prefix of its own (a prefix's desktop keeps the display it was
# started with): on_virtual_display.sh WINE PROGRAM ARGUMENTS...
set -euo pipefail
work=$(mktemp -d)
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "$!")
read -r x_pid <&3
read -r display <&3
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  kill "$x_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=:$display WINEPREFIX=$work/prefix WINEDEBUG=-all
timeout 180 wineboot -i >/dev/null 2>&1 || true
wineserver -w
"$@"
