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
rc=0
(cd "$work/tmp" && TMPDIR="$work/tmp" HOME="$work/tmp" \
  setpriv --reuid=65534 --regid=65534 --clear-groups -- "$copy" "$@") || rc=$?
exit "$rc"
