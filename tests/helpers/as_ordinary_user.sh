#!/usr/bin/env bash
# Runs a test program with an ordinary user's rights. Root reads and writes
# any file, so tests about permissions would prove nothing as root: there the
# program is copied into a fresh folder that "nobody" can reach and run as
# nobody, with a temporary folder of its own.
# Usage: as_ordinary_user.sh PROGRAM [ARGS...]
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$program" "$work/"
copy="$work/$(basename "$program")"
chmod 755 "$copy"
mkdir "$work/tmp"
chown 65534:65534 "$work/tmp"
chmod 700 "$work/tmp"
# Files of other users, which the ordinary user may read but not write, for
# the tests about files that are not the player's own: root's, root's that
# anyone may write, another user's, and a folder of the ordinary user's
# holding another user's exepath.set and another user's link as other.set.
others="$work/others"
mkdir -p "$others/program"
printf /root/planted >"$others/root.set"
printf /open/planted >"$others/root-open.set"
printf /other/planted >"$others/other.set"
printf /other/planted >"$others/program/exepath.set"
chmod 644 "$others/root.set" "$others/other.set" "$others/program/exepath.set"
chmod 666 "$others/root-open.set"
chown 65533:65533 "$others/other.set" "$others/program/exepath.set"
ln -s "$others/root.set" "$others/program/other.set"
chown -h 65533:65533 "$others/program/other.set"
chown 65534:65534 "$others/program"
chmod 755 "$others" "$others/program"
rc=0
(cd "$work/tmp" && TMPDIR="$work/tmp" HOME="$work/tmp" MORVANE_TEST_OTHERS="$others" \
  setpriv --reuid=65534 --regid=65534 --clear-groups -- "$copy" "$@") || rc=$?
exit "$rc"
