#!/usr/bin/env bash
# Builds Qt's base (Core, Gui, Widgets, Test and the windows and offscreen
# platforms) for x86_64-w64-mingw32 from Debian's own source of the installed
# qt6-base-dev, so that the host's moc, rcc and uic match it, and keeps it in a
# cache outside the clone. The cache is keyed by the Qt version, the configure
# options and the compiler; a whole one is reused, anything else is rebuilt.
# Prints the prefix of the Qt it made or found on its last line.
#   scripts/windows-qt.sh            # MORVANE_QT_CACHE overrides the cache folder
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${MORVANE_JOBS:-$(nproc)}
cxx=x86_64-w64-mingw32-g++-posix
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${qt_version%%-*}            # 6.4.2+dfsg
upstream=${upstream#*:}

# What Qt is made with. Tablet events need a source folder Debian does not
# ship; GL, Direct2D and everything the launcher does not use are left out.
options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_QPA_DEFAULT_PLATFORM=windows
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
)

compiler=$("$cxx" -dumpfullversion)
key=$(printf '%s\n' "$qt_version" "$compiler" "${options[@]}" | sha256sum | cut -c1-16)
cache=${MORVANE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvane-launcher}
prefix=$cache/qt-$upstream-mingw-$key
stamp=$prefix/.complete

# Whole: the stamp written last, and the files a build links or ships.
whole() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] || return 1
  local f
  for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll \
    plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
    lib/cmake/Qt6/qt.toolchain.cmake lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake; do
    [ -s "$prefix/$f" ] || return 1
  done
}

if whole; then
  echo "Qt for Windows: reusing $prefix" >&2
  echo "$prefix"
  exit 0
fi

# One build at a time: a second run waits for the first and then takes its Qt.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if whole; then
  echo "Qt for Windows: reusing $prefix" >&2
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-qt.XXXXXX")
trap 'rm -rf "$work"' EXIT

# apt-get source wants a deb-src entry: give it one of its own for this call,
# made from the machine's deb entries, so the machine's sources stay as they are.
mkdir -p "$work/apt/parts" "$work/apt/lists/partial"
# The one-line list is taken only when there are no deb822 files: a machine
# with both often names the same archive twice, once without Signed-By, and
# apt refuses such a pair.
deb822=0
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/parts/$(basename "$f")"
  deb822=1
done
if [ "$deb822" = 0 ] && [ -f /etc/apt/sources.list ]; then
  sed -n -e 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$work/apt/parts/list.list"
fi
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/parts"
  -o "Dir::State::Lists=$work/apt/lists")
echo "Qt for Windows: fetching the source of qt6-base $qt_version" >&2
apt-get "${apt_private[@]}" update -q >"$work/apt-update.log" 2>&1 ||
  { cat "$work/apt-update.log" >&2; exit 1; }
(cd "$work" && apt-get "${apt_private[@]}" source -q "qt6-base=$qt_version" >"$work/apt-source.log" 2>&1) ||
  { tail -20 "$work/apt-source.log" >&2; exit 1; }
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$src" ] || { echo "Qt for Windows: no source folder after apt-get source" >&2; exit 1; }

cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

began=$SECONDS
echo "Qt for Windows: configuring" >&2
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -40 "$work/configure.log" >&2; exit 1; }
echo "Qt for Windows: building with $jobs jobs" >&2
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { grep -A8 -m3 FAILED "$work/build.log" >&2; exit 1; }
# A half-installed prefix is never taken for a whole one: the stamp goes last.
rm -rf "$prefix"
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
echo "$key" >"$stamp"
whole || { echo "Qt for Windows: the installed prefix lacks files the launcher needs" >&2; exit 1; }
echo "Qt for Windows: built in $((SECONDS - began)) s, $(du -sh "$prefix" | cut -f1) in $prefix" >&2
echo "$prefix"
