#!/usr/bin/env bash
# install-desktop-entry.sh in folders whose names hold characters that mean
# something to a desktop entry, a shell or sed: the entry must be valid, its
# Exec line must read back, as a desktop reads it, as the launcher's exact
# path, and a name that no desktop entry can hold must be refused. Its entry
# and icon have names of their own, so that the package's stay in the menu.
# Usage: desktop_entry_test.sh <source directory>
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
passed=0 failed=0 bad=0
fail() {
  printf 'FAIL [%q]: %s\n' "$name" "$1"
  bad=1
}
# Counts the folder just checked.
tally() {
  if [ "$bad" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  bad=0
}

# The Exec value back to the program's path, as a desktop reads it: first the
# string escapes, then one argument in double quotes, then the %% field code.
# Prints nothing and fails on anything the reading rules do not allow.
unescape_exec() {
  local LC_ALL=C v=$1 s="" q="" c i=0
  while [ $i -lt ${#v} ]; do
    c=${v:i:1}
    if [ "$c" = '\' ]; then
      i=$((i + 1))
      case ${v:i:1} in
        s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; '\') c='\' ;;
        *) return 1 ;;
      esac
    fi
    s+=$c
    i=$((i + 1))
  done
  [ "${s:0:1}" = '"' ] || return 1
  i=1
  while :; do
    [ $i -lt ${#s} ] || return 1
    c=${s:i:1}
    case $c in
      '"') break ;;
      '\')
        i=$((i + 1))
        c=${s:i:1}
        case $c in '"' | '`' | '$' | '\') ;; *) return 1 ;; esac
        ;;
      '`' | '$') return 1 ;;
    esac
    q+=$c
    i=$((i + 1))
  done
  [ $((i + 1)) -eq ${#s} ] || return 1 # one argument, nothing after it
  s=$q q="" i=0
  while [ $i -lt ${#s} ]; do
    c=${s:i:1}
    if [ "$c" = % ]; then
      i=$((i + 1))
      [ "${s:i:1}" = % ] || return 1
    fi
    q+=$c
    i=$((i + 1))
  done
  printf '%sx' "$q"
}

# A folder as the portable archive unpacks, named $1 under $work/root.
make_folder() {
  local folder=$work/root/$1
  mkdir -p "$folder/share/applications"
  cp "$src/resources/install-desktop-entry.sh" "$folder/"
  chmod +x "$folder/install-desktop-entry.sh"
  cp "$src/resources/morvane-launcher.desktop" "$folder/share/applications/"
  mkdir -p "$folder/share/icons"
  cp -r "$src/resources/hicolor" "$folder/share/icons/"
}

# Name, and the Exec value's part for it, escaped by hand.
names=(
  'a&b|c'                  'a&b|c'
  'say "hi"'               'say \\"hi\\"'
  '$HOME $(id)'            '\\$HOME \\$(id)'
  'tick `id`'              'tick \\`id\\`'
  'back\slash'             'back\\\\slash'
  'back\n not a newline'   'back\\\\n not a newline'
  '100% %f %u'             '100%% %%f %%u'
  "it's (a) <b>; ~x #y *?" "it's (a) <b>; ~x #y *?"
  'a=b'                    'a=b'
  '-n leading dash'        '-n leading dash'
  'ä ö €'                  'ä ö €'
  $'line\nbreak'           'line\nbreak'
  $'tab\there\rcr'         'tab\there\rcr'
  $'ends in newline\n'     'ends in newline\n'
  '&|"$`\%'                '&|\\"\\$\\`\\\\%%'
)
n=0
for ((k = 0; k < ${#names[@]}; k += 2)); do
  name=${names[k]}
  escaped=${names[k + 1]}
  n=$((n + 1))
  make_folder "$name"
  folder=$work/root/$name
  data=$work/data-$n
  # Started by a relative path from another folder, as a player may.
  if ! out=$(cd "$work/root" && XDG_DATA_HOME=$data "./$name/install-desktop-entry.sh" 2>&1); then
    fail "the script failed: $out"
    tally
    continue
  fi
  entry=$data/applications/morvane-launcher-portable.desktop
  [ -f "$entry" ] || { fail "no entry written"; tally; continue; }
  if ! report=$(desktop-file-validate "$entry" 2>&1) || grep -q ': error: ' <<<"$report"; then
    fail "not a valid desktop entry: $report"
  fi
  exec_line=$(grep '^Exec=' "$entry")
  expected="Exec=\"$work/root/$escaped/morvane-launcher\""
  [ "$exec_line" = "$expected" ] || fail "Exec line: $exec_line, expected: $expected"
  if read_back=$(unescape_exec "${exec_line#Exec=}"); then
    [ "${read_back%x}" = "$folder/morvane-launcher" ] || fail "reads back as: ${read_back%x}"
  else
    fail "Exec value does not read back: $exec_line"
  fi
  # Every other line as it came, and the icons beside the entry.
  diff <(grep -v -e '^Exec=' -e '^Icon=' "$src/resources/morvane-launcher.desktop") \
    <(grep -v -e '^Exec=' -e '^Icon=' "$entry") >/dev/null || fail "other lines changed"
  [ "$(grep -c '^Exec=' "$entry")" -eq 1 ] || fail "not one Exec line"
  [ "$(grep '^Icon=' "$entry")" = Icon=morvane-launcher-portable ] || fail "Icon line: $(grep '^Icon=' "$entry")"
  cmp -s "$src/resources/hicolor/48x48/apps/morvane-launcher.png" \
    "$data/icons/hicolor/48x48/apps/morvane-launcher-portable.png" || fail "icon not installed"
  tally
done

# Names a desktop entry cannot hold: refused, and nothing written.
refused=($'not utf-8 \xff\xfe' $'bell \a' $'escape \e[1m')
for name in "${refused[@]}"; do
  n=$((n + 1))
  make_folder "$name"
  data=$work/data-$n
  if XDG_DATA_HOME=$data "$work/root/$name/install-desktop-entry.sh" >/dev/null 2>&1; then
    fail "accepted"
  fi
  [ ! -e "$data" ] || fail "wrote into the data folder"
  tally
done

# Beside the package, whose entry and icons lie in a folder of XDG_DATA_DIRS
# as the .deb installs them: a desktop takes the first file of an id along
# XDG_DATA_HOME, then XDG_DATA_DIRS, so a file of the package's id in the
# player's own folder would hide the package's entry. Run twice, as after a
# move, the script keeps one entry of its own.
name=beside-the-package
make_folder "$name"
system=$work/system
mkdir -p "$system/applications" "$system/icons"
cp "$src/resources/morvane-launcher.desktop" "$system/applications/"
cp -r "$src/resources/hicolor" "$system/icons/"
data=$work/data-beside
for _ in 1 2; do
  XDG_DATA_HOME=$data XDG_DATA_DIRS=$system "$work/root/$name/install-desktop-entry.sh" >/dev/null ||
    fail "the script failed"
done
entries=$(cd "$data/applications" && ls -A)
[ "$entries" = morvane-launcher-portable.desktop ] || fail "entries in the player's folder: $entries"
shadowing=$(cd "$data" && find . -name 'morvane-launcher.*')
[ -z "$shadowing" ] || fail "files of the package's names in the player's folder: $shadowing"
cmp -s "$src/resources/morvane-launcher.desktop" "$system/applications/morvane-launcher.desktop" ||
  fail "the package's entry changed"
for size in "$src"/resources/hicolor/*; do
  size=$(basename "$size")
  [ -f "$data/icons/hicolor/$size/apps/morvane-launcher-portable.png" ] || fail "no $size icon"
done
tally

echo "desktop entry: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
