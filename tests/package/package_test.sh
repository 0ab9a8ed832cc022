#!/usr/bin/env bash
# Builds the portable archive, unpacks it into a fresh folder and uses the
# launcher from there on a virtual display: it must start, write its first
# exepath.set beside itself, show the readme that came with it, and save its
# settings when a SIGTERM ends it.
# Usage: package_test.sh <build directory>
set -euo pipefail
build=$1
work=$(mktemp -d)
cleanup() {
  # The launcher saves its settings on SIGTERM: let it finish before its folder goes.
  if [ -n "${app_pid:-}" ]; then kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null || true; fi
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$work/out" >/dev/null)
archive=$(ls "$work"/out/*.tar.gz)
mkdir "$work/unpacked"
tar xzf "$archive" -C "$work/unpacked"
dir=$(ls -d "$work"/unpacked/*/)
dir=${dir%/}
for f in morvane-launcher readme.txt LICENSE share/applications/morvane-launcher.desktop \
         share/icons/hicolor/48x48/apps/morvane-launcher.png; do
  [ -e "$dir/$f" ] || { echo "missing from the archive: $f"; exit 1; }
done
cmp -s "$dir/LICENSE" "$(dirname "$0")/../../LICENSE" || { echo "the archive's LICENSE differs"; exit 1; }
[ ! -e "$dir/exepath.set" ] || { echo "the archive must not hold settings"; exit 1; }

display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
x_pid=$!
export DISPLAY=$display
# A real window on the virtual display, whatever the other tests use.
unset QT_QPA_PLATFORM
# Built with the leak checker, the launcher reports at its end what the
# system's libraries keep there.
export LSAN_OPTIONS=suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work" && exec "$dir/morvane-launcher") >/dev/null 2>&1 &
app_pid=$!
main=$(timeout 20 xdotool search --sync --name '^Morvane Launcher 1.1$' | head -1) || true
[ -n "$main" ] || { echo "no main window"; exit 1; }
expected="$dir/morvane.exe"
[ "$(cat "$dir/exepath.set")" = "$expected" ] || { echo "exepath.set holds: $(cat "$dir/exepath.set")"; exit 1; }

menu=$(( $(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 423 ))
xdotool mousemove --window "$main" 112 $((392 + menu)) click 1          # About
about=$(timeout 10 xdotool search --sync --name '^13 - About$' | head -1) || true
[ -n "$about" ] || { echo "no About window"; exit 1; }
sleep 0.3
xdotool mousemove --window "$about" 324 328 click 1                     # View readme.txt
readme=$(timeout 10 xdotool search --sync --name "^$dir/readme.txt\$" | head -1) || true
[ -n "$readme" ] || { echo "no readme viewer"; exit 1; }

# What each window asks of the window manager: Motif hints that allow
# neither minimising (0x08) nor maximising (0x10), and a fixed size.
for w in "$main" "$about" "$readme"; do
  hints=$(xprop -id "$w" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
  flags=$(echo "$hints" | cut -d, -f1)
  functions=$(echo "$hints" | cut -d, -f2)
  [ $((flags & 1)) -eq 1 ] && [ $((functions & 0x18)) -eq 0 ] ||
    { echo "window $w allows minimise or maximise: $hints"; exit 1; }
  xprop -id "$w" WM_NORMAL_HINTS | grep -q "program specified maximum size" ||
    { echo "window $w has no fixed size"; exit 1; }
done

# A logout's SIGTERM ends it through the close sequence, with the readme open.
[ ! -e "$dir/other.set" ] || { echo "other.set before the first quit"; exit 1; }
kill -TERM "$app_pid"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && { echo "no end after SIGTERM"; exit 1; }
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "SIGTERM ended it with status $status"; exit 1; }
[ -e "$dir/other.set" ] || { echo "no other.set after SIGTERM"; exit 1; }
echo "archive $(basename "$archive"): launcher started, exepath.set written, readme shown, SIGTERM saved"
