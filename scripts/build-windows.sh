#!/usr/bin/env bash
# Cross-builds the launcher for 64-bit Windows and packs it:
# build/windows/morvane-launcher-VERSION-win64.zip. Qt for Windows comes from
# scripts/windows-qt.sh, built into its cache on the first run only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
MORVANE_WINDOWS_QT=$(scripts/windows-qt.sh | tail -n 1)
export MORVANE_WINDOWS_QT
cmake --preset windows >/dev/null
cmake --build --preset windows -j "${MORVANE_JOBS:-$(nproc)}"
rm -f build/windows/morvane-launcher-*-win64.zip
(cd build/windows && cpack -G ZIP >/dev/null)
ls "$PWD"/build/windows/morvane-launcher-*-win64.zip
