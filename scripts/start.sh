#!/usr/bin/env bash
# Builds the launcher and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the launcher on: run it as 'xvfb-run -a scripts/start.sh' (package xvfb), or from a desktop session." >&2
  exit 1
fi
exec build/release/bin/morvane-launcher
