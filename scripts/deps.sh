#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages a build needs, only those missing.
# Usage: scripts/deps.sh build|package|test|windows
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev fonts-liberation2)
# Without a display the launcher runs as xvfb-run -a scripts/start.sh.
packages+=(xvfb xauth)
# cpack -G DEB reads the package's Depends from the binary with dpkg-shlibdeps,
# and tells the binaries from the other files with file.
if [ "${1:-build}" = package ] || [ "${1:-build}" = test ]; then
  packages+=(dpkg-dev file)
fi
if [ "${1:-build}" = test ]; then
  # The package test starts the launcher on a virtual display; the startup
  # benchmark watches it there through Xlib.
  packages+=(libgtest-dev xdotool x11-utils libbenchmark-dev libx11-dev clang clang-format libclang-rt-dev)
  # Every caption must also fit in a sans-serif face wider than the one the
  # windows are drawn for.
  packages+=(fonts-dejavu-core)
  # The desktop entry that install-desktop-entry.sh writes is checked with it.
  packages+=(desktop-file-utils)
  # The launcher cross-built for Windows and run under wine.
  # locales: the Japanese locale that gives wine a double-byte code page.
  packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 locales)
fi

# The launcher cross-built for Windows (scripts/build-windows.sh), and in the
# tests also run under wine: mingw-w64, and for scripts/windows-qt.sh, which
# builds Qt from Debian's source, what apt-get source unpacks it with
# (dpkg-dev, xz-utils) and what Qt's configure runs (perl, python3).
if [ "${1:-build}" = windows ] || [ "${1:-build}" = test ]; then
  packages+=(g++-mingw-w64-x86-64-posix ca-certificates dpkg-dev xz-utils perl python3)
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
