#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset ci -j "$jobs"

# The core once more, cross-built for Windows and run under wine (console
# programs only, so no display is needed), in a throwaway wine prefix.
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
timeout 180 wineboot -i >/dev/null 2>&1 || echo "wineboot did not finish; wine completes the prefix on first use" >&2
cmake --preset windows-wine >/dev/null
cmake --build --preset windows-wine -j "$jobs"
ctest --preset windows-wine -j "$jobs"
