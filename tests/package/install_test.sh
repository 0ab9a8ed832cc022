#!/usr/bin/env bash
# cmake --install of both layouts into fresh folders: the installed tree
# (PREFIX/bin, PREFIX/share) and the portable folder hold what the launcher
# reads, and a translation only where the launcher loads it, beside the
# program, and only when it is finished.
# Usage: install_test.sh <build directory> <source directory>
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f | sort)
expected=$(printf '%s\n' ./bin/morvane-launcher ./share/applications/morvane-launcher.desktop \
  ./share/doc/morvane-launcher/copyright ./share/doc/morvane-launcher/readme.txt \
  ./share/morvane-launcher/installed \
  "$(cd "$src/resources" && find hicolor -type f | sed 's|^|./share/icons/|')" | sort)
[ "$installed" = "$expected" ] || fail "the installed tree holds: $installed"$'\n'"expected: $expected"

cmake --install "$build" --component portable --prefix "$work/portable" >/dev/null
for f in morvane-launcher readme.txt LICENSE install-desktop-entry.sh; do
  [ -f "$work/portable/$f" ] || fail "no $f in the portable folder"
done
# The finished translations, judged here on their own: a language's .ts
# with no text that waits for its translation.
finished=""
for ts in "$src"/translations/morvane-launcher_*.ts; do
  [ -e "$ts" ] || continue
  grep -q '<message[ >]' "$ts" && ! grep -q 'type="unfinished"' "$ts" &&
    finished+="./translations/$(basename "${ts%.ts}").qm"$'\n'
done
got=$(cd "$work/portable" && find . -name '*.qm' | sort)
[ "$got" = "$(printf '%s' "$finished" | sort)" ] ||
  fail "translations in the portable folder: ${got:-none}, finished: ${finished:-none}"
qm=$(cd "$work/portable" && find . -name '*.qm' | wc -l)
echo "install: the installed tree as expected and no translation in it; portable folder with $qm finished translations"
