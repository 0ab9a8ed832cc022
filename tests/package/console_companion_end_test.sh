#!/usr/bin/env bash
# The console companion ends once the launcher has ended and its output is
# read, even while another process still holds the launcher's pipes. Under
# wine the launcher's first window-system call starts the desktop process
# (explorer.exe), which keeps the launcher's standard handles; it does so in a
# run that follows an earlier one by a moment, before the wine server has
# gone. So: runs with pauses of 1 and 5 s between them, in a wine prefix of
# the test's own (another test's server would keep the desktop up), each run
# bounded, so that a companion that waits on such a holder fails the test.
# Usage: console_companion_end_test.sh <folder of the Windows programs> <version>
set -euo pipefail
bin=$1
version=$2
work=$(mktemp -d)
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir "$work/launcher" "$work/launcher/platforms"
cp "$bin"/morvane-launcher.com "$bin"/morvane-launcher.exe "$bin"/*.dll "$work/launcher/"
cp "$bin/platforms/qwindows.dll" "$work/launcher/platforms/"
: >"$work/empty"
timeout 120 wineboot -i >/dev/null 2>&1 || true
wineserver -w

cd "$work/launcher"
for run in $(seq 13); do
  sleep $((run % 2 ? 1 : 5))
  rc=0
  timeout 30 wine cmd /c "morvane-launcher.com --version" <"$work/empty" >"$work/out" 2>"$work/err" ||
    rc=$?
  [ "$rc" != 124 ] || fail "run $run printed '$(tr -d '\r' <"$work/out")' and did not end within 30 s"
  [ "$rc" = 0 ] || fail "run $run ended with $rc: $(cat "$work/err")"
  [ "$(tr -d '\r' <"$work/out")" = "morvane-launcher $version" ] ||
    fail "run $run printed: $(cat "$work/out")"
done
echo "console companion: 13 runs ended"
