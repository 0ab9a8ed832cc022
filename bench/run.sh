#!/usr/bin/env bash
# Builds the benchmarks (release, MORVANE_BUILD_BENCH=ON) and runs them all,
# printing medians and the ratio against each one's baseline.
#
#   bench/run.sh          # from anywhere in a clone; 15 startup runs, 11 scans, 15 lists,
#                         # 15 runs of each action at the longest values
#   RUNS=31 bench/run.sh  # more runs of each
#
# The startup and long-value benchmarks need an X server: this script starts
# its own Xvfb on a free display and stops it at the end. Timings are not
# tests: nothing here fails because a figure misses its target. Give it a
# quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

cmake --preset bench >/dev/null
cmake --build --preset bench
bin=build/bench/bin

# Xvfb picks a free display number and writes it to the pipe.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$display_file")"
# Qt wants a private runtime directory; without one it warns on every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$display_file" "$XDG_RUNTIME_DIR"' EXIT
fi

echo
DISPLAY=$display QT_QPA_PLATFORM=xcb "$bin/startup_bench" "$bin/morvane-launcher" "$bin/bare_window" readme.txt ${RUNS:-15}
"$bin/mod_scan_bench" ${RUNS:-11}
echo
QT_QPA_PLATFORM=offscreen "$bin/preset_list_bench" ${RUNS:-15}
echo
DISPLAY=$display QT_QPA_PLATFORM=xcb "$bin/long_values_bench" ${RUNS:-15}
