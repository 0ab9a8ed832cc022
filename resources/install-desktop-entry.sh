#!/bin/sh
# Adds Morvane Launcher to the desktop's application menu for this user,
# pointing at the launcher in this folder. Run it again after moving the folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
for dir in "$here"/share/icons/hicolor/*/apps; do
  size=$(basename "$(dirname "$dir")")
  mkdir -p "$data/icons/hicolor/$size/apps"
  cp "$dir/morvane-launcher.png" "$data/icons/hicolor/$size/apps/"
done
mkdir -p "$data/applications"
sed "s|^Exec=.*|Exec=\"$here/morvane-launcher\"|" "$here/share/applications/morvane-launcher.desktop" \
  > "$data/applications/morvane-launcher.desktop"
echo "Added to the application menu: $data/applications/morvane-launcher.desktop"
