#!/usr/bin/env bash
# Builds the launcher, installs it as a portable folder in dist/ (ignored by
# git, left alone by a clean build) and starts it from there, so its
# settings and presets stay in dist/ from one build to the next.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release
cmake --install build/release --component portable --prefix dist >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the launcher on: run it as 'xvfb-run -a scripts/start.sh' (xvfb is installed now), or from a desktop session." >&2
  exit 1
fi
exec dist/morvane-launcher
