#!/usr/bin/env bash
# Builds the benchmarks (release, MORVANE_BUILD_BENCH=ON) and runs them all
# twice: on every core of this machine, then confined to two cores with
# `taskset -c $BENCH_SMALL_CPUS` (the X server too), as on a small machine.
# Each benchmark prints medians and the ratio against its baseline measured in
# the same run; at the end one table per pass gathers every comparison with
# the quartiles of each side over the rounds, and a second one holds the
# start-up limits below, each met or MISSED, for each pass.
#
#   case                                          limit (launcher / bare window, medians)
#   ordinary settings                             <= 1.1
#   10k presets + 10k favourites + 10k mods       <= 1.3
#   100k presets + 100k favourites + 20k mods     <= 2.0
#   CPU time to the window's map at 100k/100k/20k
#     against the one-thread floor + bare window  <= 1.2
#
#   bench/run.sh          # 15 rotated rounds of each comparison (about 7 minutes)
#   RUNS=31 bench/run.sh  # more runs of each
#   BENCH_SMALL_CPUS=2,3 bench/run.sh   # the small pass on other cores (0,1 unless given)
#
# The benchmarks with windows need an X server: this script starts its own
# Xvfb on a free display and stops it at the end. Timings are not tests:
# nothing here fails because a figure misses its target. Give it a quiet
# machine, with 1 GB free under the temporary directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

cmake --preset bench >/dev/null
cmake --build --preset bench
bin=build/bench/bin
runs=${RUNS:-15}
# The small pass's cores: two that the rest of the machine leaves alone, at best.
small_cpus=${BENCH_SMALL_CPUS:-0,1}
# How many cores that list gives, as the programs will see them (and a bad list fails here).
small_cores=$(taskset -c "$small_cpus" nproc) ||
  { echo "BENCH_SMALL_CPUS=$small_cpus is not a list of this machine's cores" >&2; exit 2; }
small_label="$small_cores core$([ "$small_cores" = 1 ] || echo s) (taskset -c $small_cpus)"

summaries=$(mktemp -d)
# Xvfb picks a free display number and writes it to the pipe.
display_file=$summaries/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$summaries"
  [ -z "${own_runtime_dir:-}" ] || rm -rf "$own_runtime_dir"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
# Qt wants a private runtime directory; without one it warns on every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  own_runtime_dir=$(mktemp -d)
  export XDG_RUNTIME_DIR=$own_runtime_dir
fi

# Every benchmark once; "$@" goes before each program (taskset for the small pass).
run_all() {
  local summary=$1
  shift
  export BENCH_SUMMARY=$summary
  : >"$summary"
  echo
  QT_QPA_PLATFORM=xcb "$@" "$bin/startup_bench" "$bin/morvane-launcher" "$bin/bare_window" \
    readme.txt "$runs"
  "$@" "$bin/mod_scan_bench" "$runs"
  echo
  QT_QPA_PLATFORM=xcb "$@" "$bin/preset_list_bench" "$runs"
  QT_QPA_PLATFORM=xcb "$@" "$bin/favorites_bench" "$runs"
  QT_QPA_PLATFORM=xcb "$@" "$bin/long_values_bench" "$runs"
  unset BENCH_SUMMARY
}

# The rows the benchmarks left, as one table with aligned columns: each
# median with the quartiles of its rounds beside it.
print_table() {
  echo
  echo "== summary: $1, RUNS=$runs; medians and their IQR (quartiles) over each row's rounds =="
  awk -F'\t' '
    function num(v) { return sprintf(v < 10 ? "%.2f" : "%.1f", v) }
    function fmt(v, unit) { return num(v) " " unit }
    {
      n++
      cell[n, 1] = $1; cell[n, 2] = $2
      cell[n, 3] = fmt($3, $5); cell[n, 4] = num($7) "-" num($8)
      cell[n, 5] = fmt($4, $5); cell[n, 6] = num($9) "-" num($10)
      cell[n, 7] = $4 > 0 ? sprintf("%.2f", $3 / $4) : "-"
      cell[n, 8] = $6
    }
    END {
      split("benchmark|baseline|median launcher|IQR|median baseline|IQR|ratio|rounds", head, "|")
      cols = 8
      for (c = 1; c <= cols; c++) width[c] = length(head[c])
      for (r = 1; r <= n; r++)
        for (c = 1; c <= cols; c++)
          if (length(cell[r, c]) > width[c]) width[c] = length(cell[r, c])
      line = "|"
      rule = "|"
      for (c = 1; c <= cols; c++) {
        line = line sprintf(" %-" width[c] "s |", head[c])
        bar = ""
        for (k = 0; k < width[c] + 2; k++) bar = bar "-"
        rule = rule bar "|"
      }
      print line
      print rule
      for (r = 1; r <= n; r++) {
        line = "|"
        for (c = 1; c <= cols; c++)
          line = line sprintf(c <= 2 ? " %-" width[c] "s |" : " %" width[c] "s |", cell[r, c])
        print line
      }
    }' "$2"
}

cores=$(nproc)
cpu_model=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)
machine="${cpu_model:-unknown CPU}, $cores cores, kernel $(uname -sr)"
# What else keeps the machine busy shows in its load while the passes run.
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo
echo "machine: $machine"
echo
echo "=== all $cores cores (load average before: $(load)) ==="
run_all "$summaries/all"

echo
echo "=== $small_label, the X server too (load average before: $(load)) ==="
xvfb_cpus=$(taskset -p "$xvfb_pid" | awk '{print $NF}')
taskset -a -p -c "$small_cpus" "$xvfb_pid" >/dev/null
run_all "$summaries/small" taskset -c "$small_cpus"
taskset -a -p "$xvfb_cpus" "$xvfb_pid" >/dev/null
echo
echo "load average after: $(load)"

# The start-up limits, looked up in a pass's rows: each met or MISSED.
limits_table() {
  echo
  echo "== start-up limits: $1, medians of $runs rotated rounds =="
  awk -F'\t' '
    BEGIN {
      n = split("startup: ordinary|startup: 10k presets+favourites+mods|" \
                "startup: 100k presets+favourites, 20k mods|" \
                "startup CPU to the map: 100k presets+favourites, 20k mods", row, "|")
      split("ordinary settings|10k presets + 10k favourites + 10k mods|" \
            "100k + 100k + 20k|CPU to the map, 100k/100k/20k, vs one-thread floor + bare", what, "|")
      split("1.1|1.3|2.0|1.2", limit, "|")
    }
    # Against the bare window or the floor: a row against another launcher
    # (BENCH_OTHER_LAUNCHER) has the same label.
    $4 > 0 && $2 != "other launcher" { ratio[$1] = $3 / $4 }
    END {
      format = "| %-62s | %6s | %7s | %-7s |\n"
      printf format, "case", "ratio", "limit", "result"
      missed = 0
      for (i = 1; i <= n; i++) {
        if (!(row[i] in ratio)) {
          printf format, what[i], "-", "<= " limit[i], "not run"
          continue
        }
        met = ratio[row[i]] <= limit[i] + 0
        if (!met) missed++
        printf format, what[i], sprintf("%.2f", ratio[row[i]]), "<= " limit[i], met ? "met" : "MISSED"
      }
      print missed ? missed " of the limits missed" : "every limit met"
    }' "$2"
}

print_table "all $cores cores" "$summaries/all"
print_table "$small_label" "$summaries/small"
echo
echo "machine: $machine"
limits_table "all $cores cores" "$summaries/all"
limits_table "$small_label" "$summaries/small"
