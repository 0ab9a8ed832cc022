#!/usr/bin/env bash
# Builds the Debian package, checks what it installs, its Depends, its
# Description and its copyright file, unpacks
# it with dpkg-deb -x into a folder owned by root and runs the unpacked
# launcher as nobody, whose XDG_CONFIG_HOME is a fresh folder of its own:
#  - offscreen: it starts (its first start writes exepath.set), a SIGTERM runs
#    its close sequence (other.set), both in the per-user folder and nothing
#    beside the program;
#  - on a virtual display, when Xvfb and xdotool are there: its main window
#    opens, and About > "View readme.txt" opens the viewer captioned with
#    the readme under /usr/share/doc.
# Not root (a developer's machine): the same as the current user, with the
# unpacked tree made read-only instead.
# Usage: deb_package_test.sh <build directory>
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# cpack tells the binaries apart with file, and reads their Depends with
# dpkg-shlibdeps: scripts/deps.sh test installs both.
for tool in file dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "FAIL: no $tool here: run scripts/deps.sh test"; exit 1; }
done
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  if [ -n "${app_pid:-}" ]; then kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null || true; fi
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null)
deb=$work/out/morvane-launcher_1.1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"), got: $(ls "$work/out")"

# What it installs, and nothing of the portable folder.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/morvane-launcher ./usr/share/applications/morvane-launcher.desktop \
         ./usr/share/doc/morvane-launcher/readme.txt ./usr/share/doc/morvane-launcher/copyright \
         ./usr/share/morvane-launcher/installed; do
  grep -qx "$f" <<<"$listing" || fail "not in the package: $f"
done
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  grep -qx "./usr/share/icons/hicolor/$size/apps/morvane-launcher.png" <<<"$listing" ||
    fail "no $size icon"
done
if grep -v -e '^\./usr/bin/' -e '^\./usr/share/' -e '^\./usr/$' -e '^\./$' <<<"$listing" | grep -q .; then
  fail "files outside /usr/bin and /usr/share: $(grep -v -e '^\./usr/bin/' -e '^\./usr/share/' <<<"$listing")"
fi
[ "$(grep -c '^\./usr/bin/.' <<<"$listing")" -eq 1 ] || fail "more than the launcher in /usr/bin"

# Depends as dpkg-shlibdeps found it in the binary: Qt Widgets and the C
# library; and the font the windows are drawn for.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends lacks Qt Widgets: $depends"
grep -q 'libc6' <<<"$depends" || fail "Depends lacks libc6: $depends"
grep -qE '(^|, )fonts-liberation2(,|$)' <<<"$depends" || fail "Depends lacks fonts-liberation2: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = morvane-launcher ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.1 ] || fail "version"

# Description: a short part on the first line, then a long part of lines of
# their own, each begun with one blank as the control file's rules say.
description=$(dpkg-deb -f "$deb" Description)
synopsis=$(head -n 1 <<<"$description")
long=$(tail -n +2 <<<"$description")
[ -n "$synopsis" ] && [ ${#synopsis} -le 80 ] || fail "the short description: '$synopsis'"
[ -n "$long" ] || fail "no long description: $description"
while IFS= read -r line; do
  [[ $line =~ ^\ [^\ ] ]] && [ ${#line} -le 80 ] || fail "a line of the long description: '$line'"
done <<<"$long"

root=$work/root
mkdir "$root"
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/morvane-launcher
docs=$root/usr/share/doc/morvane-launcher
cmp -s "$docs/readme.txt" "$here/../../readme.txt" || fail "the packaged readme is not readme.txt"

# The copyright file in Debian's machine-readable format: its first line
# names the format, one paragraph covers every file, and its licence is the
# text of LICENSE, the copyright line aside (blank lines written " .").
copyright=$docs/copyright
[ "$(head -n 1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright: no Format line first"
for field in 'Upstream-Name: Morvane Launcher' 'Files: *' 'License: Expat'; do
  grep -qxF "$field" "$copyright" || fail "copyright: no '$field'"
done
holder=$(sed -n 's/^Copyright (c) //p' "$here/../../LICENSE")
grep -qxF "Copyright: $holder" "$copyright" || fail "copyright: not the holder of LICENSE ($holder)"
terms=$(sed -n '/^License: Expat$/,/^$/{/^License:/d;p}' "$copyright" | sed 's/^ //; s/^\.$//')
[ "$terms" = "$(sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE")" ] ||
  fail "copyright: the licence is not the text of LICENSE: $terms"
grep -q '^MIT License$' "$here/../../LICENSE" || fail "LICENSE is not the MIT licence"
entry=$root/usr/share/applications/morvane-launcher.desktop
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $report"
  ! grep -q ': error: ' <<<"$report" || fail "desktop entry: $report"
fi
grep -qx 'Exec=morvane-launcher' "$entry" || fail "the entry does not start the launcher on PATH"

# The player: nobody when root runs this, else this user on a read-only tree.
if [ "$(id -u)" -eq 0 ]; then
  chown -R 0:0 "$root"
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  player_id=65534
else
  chmod -R a-w "$root"
  as_player=()
  player_id=$(id -u)
fi
mkdir "$work/home" "$work/config"
chown "$player_id" "$work/home" "$work/config"
settings=$work/config/morvane-launcher
export LSAN_OPTIONS=suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}

# Starts the unpacked launcher as the player, from a folder of its own.
start_launcher() {
  (cd "$work/home" && exec env HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    "${as_player[@]}" "$program") >"$work/launcher.log" 2>&1 &
  app_pid=$!
}
# Ends it with SIGTERM, as a logout does; its close sequence must run.
stop_launcher() {
  kill -TERM "$app_pid"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "no end after SIGTERM"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "SIGTERM ended it with status $status: $(cat "$work/launcher.log")"
}

# Offscreen: the first start writes exepath.set into the per-user folder.
export QT_QPA_PLATFORM=offscreen
start_launcher
for _ in $(seq 100); do [ -f "$settings/exepath.set" ] && break; sleep 0.1; done
[ -f "$settings/exepath.set" ] || fail "no exepath.set in $settings: $(cat "$work/launcher.log")"
[ "$(cat "$settings/exepath.set")" = "$root/usr/bin/morvane.exe" ] ||
  fail "exepath.set holds: $(cat "$settings/exepath.set")"
[ ! -e "$settings/other.set" ] || fail "other.set before the first way out"
stop_launcher
[ -f "$settings/other.set" ] || fail "no other.set in $settings after SIGTERM"
expected_other=$(printf '"0"\r\n""\r\n"%s"' "$settings")
[ "$(cat "$settings/other.set")" = "$expected_other" ] || fail "other.set holds: $(cat -A "$settings/other.set")"
[ "$(stat -c '%a %u' "$settings")" = "700 $player_id" ] ||
  fail "the per-user folder is $(stat -c '%a %u' "$settings")"
[ "$(ls -A "$root/usr/bin")" = morvane-launcher ] || fail "files beside the program: $(ls -A "$root/usr/bin")"
checks="package contents, Depends ($depends), Description, copyright, desktop entry, offscreen start and SIGTERM saving into the per-user folder"

# On a virtual display: the window and the readme viewer, found by their captions.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  unset QT_QPA_PLATFORM
  display=:$((200 + RANDOM % 500))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  x_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  # A first start again, so that no "Game path not set!" covers the window.
  rm -rf "$settings"
  start_launcher
  main=$(timeout 20 xdotool search --sync --name '^Morvane Launcher 1.1$' | head -1) || true
  [ -n "$main" ] || fail "no main window: $(cat "$work/launcher.log")"
  menu=$(( $(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 423 ))
  xdotool mousemove --window "$main" 112 $((392 + menu)) click 1        # About
  about=$(timeout 10 xdotool search --sync --name '^13 - About$' | head -1) || true
  [ -n "$about" ] || fail "no About window"
  sleep 0.3
  xdotool mousemove --window "$about" 324 328 click 1                   # View readme.txt
  readme=$(timeout 10 xdotool search --sync --name "^$docs/readme.txt\$" | head -1) || true
  [ -n "$readme" ] || fail "no readme viewer captioned $docs/readme.txt"
  stop_launcher
  [ -f "$settings/other.set" ] || fail "no other.set in $settings after the second SIGTERM"
  checks+=", main window and readme viewer on a virtual display"
fi
# A minimal image leaves out /usr/share/doc (dpkg's path-exclude): the
# launcher is still an installed one, and root, who may write in /usr/bin,
# keeps its settings in its per-user folder too.
if [ "$(id -u)" -eq 0 ]; then
  rm -rf "$root/usr/share/doc"
  export QT_QPA_PLATFORM=offscreen
  as_player=()
  mkdir "$work/root-config"
  (cd "$work/home" && exec env HOME="$work/home" XDG_CONFIG_HOME="$work/root-config" "$program") \
    >"$work/launcher.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 100); do [ -f "$work/root-config/morvane-launcher/exepath.set" ] && break; sleep 0.1; done
  [ -f "$work/root-config/morvane-launcher/exepath.set" ] ||
    fail "without /usr/share/doc, root's settings are not in its per-user folder: $(cat "$work/launcher.log")"
  stop_launcher
  [ "$(ls -A "$root/usr/bin")" = morvane-launcher ] ||
    fail "without /usr/share/doc, root wrote beside the program: $(ls -A "$root/usr/bin")"
  checks+=", root's start without /usr/share/doc"
fi
echo "debian package $(basename "$deb"): $checks"
