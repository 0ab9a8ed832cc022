#!/usr/bin/env bash
# Takes the screenshots in docs/ from the real launcher under Xvfb.
# Needs xvfb, xdotool and imagemagick; run from the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null && cmake --build --preset release >/dev/null

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
app="$work/Morvane Launcher"
mkdir -p "$app" "$work/game/base" "$work/game/mymod" "$work/game/textures-hd"
touch "$work/game/base/pak000.pk4" "$work/game/mymod/mymod.pk4" "$work/game/textures-hd/hd.pk4"
cp build/release/bin/morvane-launcher build/release/bin/readme.txt "$app/"
printf '%s' "$work/game/morvane.exe" > "$app/exepath.set"
printf '"0"\r\n"%s/"\r\n"%s"' "$work/game" "$app" > "$app/other.set"
printf '"10.0.0.1"\r\n"play.morvane.example"' > "$app/favorites.lst"
for name in "Co-op night" "Speedrun" "Windowed testing"; do
  printf '"Morvane Launcher Profile"\r\n"1.0"\r\n"mymod"\r\n"1"\r\n"0"\r\n""\r\n"1"\r\n"1"\r\n"0"\r\n"60"\r\n""' > "$app/$name.lpr"
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
export DISPLAY=$display
(cd "$work" && "$app/morvane-launcher" >/dev/null 2>&1 &)
main=$(xdotool search --sync --name '^Morvane Launcher 1.1$' | head -1)
sleep 0.5
menu=$(( $(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 423 ))
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.6; }
shot() { import -window "$1" "docs/$2"; echo "docs/$2"; }

shot "$main" main-window.png
click "$main" 316 $((392 + menu))               # Show command line
shot "$main" command-line.png
click "$main" 268 $((340 + menu))               # Close
click "$main" 508 $((64 + menu))                # ... beside Game directory
form5=$(xdotool search --sync --name '^Set game directory$' | head -1)
shot "$form5" game-directory.png
click "$main" 112 $((392 + menu))               # About
about=$(xdotool search --sync --name '^13 - About$' | head -1)
shot "$about" about.png
click "$about" 324 328                          # View readme.txt
readme=$(xdotool search --sync --name 'readme.txt$' | head -1)
shot "$readme" readme-viewer.png
