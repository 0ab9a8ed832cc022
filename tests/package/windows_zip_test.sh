#!/usr/bin/env bash
# The Windows zip, unpacked into a fresh wine prefix whose only drive is the
# folder it lies in (so that nothing from the build or the Qt it was built
# with can be found): it holds exactly the files the launcher needs, its
# console companion prints the command line, and on a virtual display its
# window opens and "Run game!", pressed as a player does, starts a stand-in
# game with exactly that line.
# Usage: windows_zip_test.sh <build directory> <source directory> <version>
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d)
cleanup() {
  if [ -d "$work/prefix" ]; then WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; fi
  if [ -n "${x_pid:-}" ]; then
    kill "$x_pid" 2>/dev/null || true
    wait "$x_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/zip" >/dev/null)
zip="$work/zip/morvane-launcher-$version-win64.zip"
[ -f "$zip" ] || fail "no $(basename "$zip"): $(ls "$work/zip")"

# Exactly these files; a finished translation would come with them.
top=morvane-launcher-$version-win64
{
  for f in morvane-launcher.exe morvane-launcher.com readme.txt LICENSE Qt6Core.dll Qt6Gui.dll \
    Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    echo "$top/$f"
  done
  # A language's .ts with a text and none waiting for its translation.
  for ts in "$source"/translations/morvane-launcher_*.ts; do
    if [ -e "$ts" ] && grep -q '<message[ >]' "$ts" && ! grep -q 'type="unfinished"' "$ts"; then
      echo "$top/translations/$(basename "${ts%.ts}").qm"
    fi
  done
} | sort >"$work/expected"
python3 -c 'import sys, zipfile
for n in zipfile.ZipFile(sys.argv[1]).namelist():
    if not n.endswith("/"): print(n)' "$zip" | sort >"$work/listed"
diff "$work/expected" "$work/listed" >&2 || fail "the zip holds other files than expected (above: < missing, > extra)"

mkdir -p "$work/drive/Games/Morvane" "$work/drive/out"
python3 -m zipfile -e "$zip" "$work/drive/"
cp "$build/bin/fake_game.exe" "$work/drive/Games/Morvane/morvane.exe"
app='D:\'$top
printf 'D:\\Games\\Morvane\\morvane.exe' >"$work/drive/$top/exepath.set"
printf '"0"\r\n"D:\\Games\\Morvane\\"\r\n""\r\n' >"$work/drive/$top/other.set"

# The display first: wine's desktop process, started with the prefix, keeps
# the display it found then. Xvfb is this script's own child, so that the
# signal at the end reaches it and nothing else.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
x_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
read -r display <"$work/display" || fail "Xvfb did not start"
export DISPLAY=:$display
export WINEPREFIX=$work/prefix WINEDEBUG=-all
unset WINEPATH QT_QPA_PLATFORM QT_PLUGIN_PATH
timeout 180 wineboot -i >/dev/null 2>&1 || true
wineserver -w
# One drive, the unpacked folder's; Z: would reach the whole machine.
rm -f "$WINEPREFIX/dosdevices/z:"
ln -s "$work/drive" "$WINEPREFIX/dosdevices/d:"
export MORVANE_FAKE_GAME_OUT='D:\out'

# The line the preview shows, through the console companion under cmd.
printf '@echo off\r\ncd /d %s\r\nmorvane-launcher --print-command-line\r\nexit /b %%errorlevel%%\r\n' \
  "$app" >"$work/drive/line.bat"
rc=0
wine cmd /c 'D:\line.bat' >"$work/line.out" 2>"$work/line.err" </dev/null || rc=$?
[ "$rc" = 0 ] || fail "--print-command-line ended with $rc: $(cat "$work/line.err")"
line=$(tr -d '\r\n' <"$work/line.out")
[ "$line" = 'D:\Games\Morvane\morvane.exe +seta r_fullscreen 1 +vid_restart +seta net_allowCheats 1 +seta g_skipIntro 1' ] ||
  fail "the preview's line: $line"

# Started from another folder than its own: it finds its DLLs and plugins anyway.
(cd "$work/drive/Games" && exec wine "$app\\morvane-launcher.exe") >"$work/launcher.log" 2>&1 &
disown
window=""
for _ in $(seq 240); do
  window=$(xdotool search --onlyvisible --name "^Morvane Launcher $version\$" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.25
done
[ -n "$window" ] || { [ -z "${MORVANE_DEBUG_SHOT:-}" ] || import -window root "$MORVANE_DEBUG_SHOT"; fail "the main window did not open: $(cat "$work/launcher.log")"; }

# "Run game!" holds the focus when the window opens; the space bar presses it.
# Focus can be refused while the window is still being mapped: asked again.
for _ in $(seq 40); do
  xdotool windowfocus --sync "$window" 2>/dev/null && break
  sleep 0.25
done
xdotool key space
for _ in $(seq 240); do
  ls "$work"/drive/out/*.args >/dev/null 2>&1 && break
  sleep 0.25
done
started=$(ls "$work"/drive/out/*.startup 2>/dev/null || true)
[ -n "$started" ] || fail "Run game! started no game"
[ "$(echo "$started" | wc -l)" = 1 ] || fail "more than one game started"
[ "$(head -n 1 "$started" | tr -d '\r')" = "$line" ] ||
  fail "the game got the line: $(head -n 1 "$started"), the preview shows: $line"
echo "Windows zip: all passed"
