#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages a build needs, only those missing.
# Usage: scripts/deps.sh build|package|test
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev fonts-liberation2)
# cpack -G DEB reads the package's Depends from the binary with dpkg-shlibdeps.
if [ "${1:-build}" = package ] || [ "${1:-build}" = test ]; then
  packages+=(dpkg-dev)
fi
if [ "${1:-build}" = test ]; then
  # The package test starts the launcher on a virtual display; the startup
  # benchmark watches it there through Xlib.
  packages+=(libgtest-dev xvfb xauth xdotool x11-utils libbenchmark-dev libx11-dev clang clang-format libclang-rt-dev)
  # The desktop entry that install-desktop-entry.sh writes is checked with it.
  packages+=(desktop-file-utils)
  # The core cross-built for Windows and run under wine.
  # locales: the Japanese locale that gives wine a double-byte code page.
  packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 locales)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
