#!/bin/sh
# Adds Morvane Launcher to the desktop's application menu for this user,
# pointing at the launcher in this folder. Run it again after moving the folder.
set -eu

# The folder exactly as named; the "x" keeps $(...) from cutting off
# newlines at the end of a name.
dir=$(dirname -- "$0" && echo x)
dir=${dir%??}
here=$(CDPATH='' cd -- "$dir" && pwd && echo x)
here=${here%??}
program=$here/morvane-launcher

# A desktop entry is UTF-8 text; among control characters only tab, CR and
# newline have a way to be written in it.
if ! printf '%s' "$program" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 ||
  printf '%s' "$program" | LC_ALL=C tr -d '\t\r\n' | LC_ALL=C grep -q '[[:cntrl:]]'; then
  echo "This folder's name cannot be written in a desktop entry; rename or move the folder:" >&2
  printf '%s\n' "$here" >&2
  exit 1
fi

# The Exec value: the path as one quoted argument, in which \ " ` $ take a
# backslash and % is doubled; then, as for any string value, every backslash
# is doubled again and tab, CR and newline are written \t, \r and \n.
exec_value=$(MORVANE_PROGRAM=$program LC_ALL=C awk 'BEGIN {
  s = ENVIRON["MORVANE_PROGRAM"]
  quoted = ""
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "\\" || c == "\"" || c == "`" || c == "$") c = "\\" c
    else if (c == "%") c = "%%"
    quoted = quoted c
  }
  quoted = "\"" quoted "\""
  value = ""
  for (i = 1; i <= length(quoted); i++) {
    c = substr(quoted, i, 1)
    if (c == "\\") c = "\\\\"
    else if (c == "\t") c = "\\t"
    else if (c == "\r") c = "\\r"
    else if (c == "\n") c = "\\n"
    value = value c
  }
  printf "%s", value
}')

# An id and an icon name of the portable copy's own: the package's entry
# (morvane-launcher.desktop) and icon stay as they are, and both show.
id=morvane-launcher-portable
data=${XDG_DATA_HOME:-$HOME/.local/share}
for icons in "$here"/share/icons/hicolor/*/apps; do
  size=$(basename "$(dirname "$icons")")
  mkdir -p "$data/icons/hicolor/$size/apps"
  cp "$icons/morvane-launcher.png" "$data/icons/hicolor/$size/apps/$id.png"
done
mkdir -p "$data/applications"
entry=$data/applications/$id.desktop
# The line is handed over through the environment, never as program text.
MORVANE_EXEC="Exec=$exec_value" awk -v icon="Icon=$id" '
  /^Exec=/ { print ENVIRON["MORVANE_EXEC"]; next }
  /^Icon=/ { print icon; next }
  { print }' "$here/share/applications/morvane-launcher.desktop" >"$entry.new"
mv -f "$entry.new" "$entry"
echo "Added to the application menu: $entry"
