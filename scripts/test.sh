#!/usr/bin/env bash
# Builds with warnings as errors and runs the tests of the stages named, in
# the order named; with none, every stage:
#   format   the code follows .clang-format
#   ci       the build and every test through CTest
#   asan     every test again under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz     every reader of outside input under libFuzzer
#   windows  the launcher cross-built for Windows, its tests under wine
# Usage: scripts/test.sh [STAGE...]   (MORVANE_JOBS: jobs at once, all cores by default)
set -euo pipefail
cd "$(dirname "$0")/.."
all_stages=(format ci asan fuzz windows)
[ $# -gt 0 ] || set -- "${all_stages[@]}"
# A misspelt stage is refused before anything is installed or built; one named
# twice runs once.
stages=()
for stage in "$@"; do
  known=0
  for name in "${all_stages[@]}"; do [ "$stage" != "$name" ] || known=1; done
  if [ "$known" -eq 0 ]; then
    echo "scripts/test.sh: no stage named \"$stage\"; the stages are: ${all_stages[*]}" >&2
    exit 2
  fi
  [[ " ${stages[*]} " == *" $stage "* ]] || stages+=("$stage")
done
scripts/deps.sh test
jobs=${MORVANE_JOBS:-$(nproc)}
began=$SECONDS

# Temporary folders of the steps below, removed however the script ends.
fuzz_work=""
WINEPREFIX=""
logs=$(mktemp -d)
cleanup() {
  rm -rf "$logs"
  [ -z "$fuzz_work" ] || rm -rf "$fuzz_work"
  if [ -n "$WINEPREFIX" ]; then
    WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  devices_intact || exit 1
}
# The machine's own devices are as they were, however the run ended: a test
# that links to one, or a clean-up that follows a link, changes it for every
# program on the machine (as root, a save over a link to /dev/zero replaces it).
devices_intact() {
  local dev changed=0
  for dev in /dev/null /dev/zero; do
    if [ ! -c "$dev" ] || [ "$(stat -c %a "$dev")" != 666 ]; then
      echo "!!! $dev is no longer a character device of mode 0666: $(ls -l "$dev")" >&2
      changed=1
    fi
  done
  if [ "$changed" -ne 0 ]; then
    echo "!!! The test run changed the machine's devices: restore them (as root:" >&2
    echo "!!! rm -f /dev/null /dev/zero; mknod -m 666 /dev/null c 1 3; mknod -m 666 /dev/zero c 1 5)." >&2
  fi
  return "$changed"
}
trap cleanup EXIT

# ctest with its output kept, for the summary at the end: "NAME: N tests".
passed=()
run_ctest() {
  local name=$1
  shift
  ctest "$@" 2>&1 | tee "$logs/$name.log"
  passed+=("$name $(grep -o 'tests failed out of [0-9]*' "$logs/$name.log" | grep -o '[0-9]*$') tests")
}

stage_format() {
  # The code follows .clang-format.
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  passed+=("format check")
}

stage_ci() {
  # The build with warnings as errors and every test through CTest.
  cmake --preset ci >/dev/null
  cmake --build --preset ci -j "$jobs"
  QT_QPA_PLATFORM=offscreen run_ctest ci --preset ci -j "$jobs"
}

stage_asan() {
  # Every test again under AddressSanitizer and UndefinedBehaviorSanitizer: any
  # finding aborts its test.
  start=$SECONDS
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  run_ctest asan --preset asan -j "$jobs"
  echo "Sanitizer build and tests: $((SECONDS - start)) s"
}

stage_fuzz() {
  # Every reader of outside input under libFuzzer for a bounded time. Each
  # target starts from a copy of its seed corpus, so the repository stays as it
  # is; crashes, leaks, hangs and sanitizer reports fail the run.
  start=$SECONDS
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  fuzz_seconds=${MORVANE_FUZZ_SECONDS:-30}
  fuzz_work=$(mktemp -d)
  fuzz_targets=()
  for seeds in tests/fuzz/corpus/*/; do
    target=$(basename "$seeds")
    fuzz_targets+=("$target")
    mkdir -p "$fuzz_work/$target"
    cp "$seeds"* "$fuzz_work/$target/"
  done
  # Up to one target per core at a time.
  fuzz_one() {
    local rc=0
    build/fuzz/bin/"$1"_fuzz -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$fuzz_work/$1-" "$fuzz_work/$1" \
      >"$fuzz_work/$1.log" 2>&1 || rc=$?
    echo "$rc" >"$fuzz_work/$1.rc"
  }
  for target in "${fuzz_targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    fuzz_one "$target" &
  done
  wait
  fuzz_failed=0
  for target in "${fuzz_targets[@]}"; do
    if [ "$(cat "$fuzz_work/$target.rc")" = 0 ]; then
      echo "fuzz $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$fuzz_work/$target.log")"
    else
      fuzz_failed=1
      echo "fuzz $target FAILED:" >&2
      tail -n 60 "$fuzz_work/$target.log" >&2
      mkdir -p build/fuzz/artifacts
      cp "$fuzz_work/$target"-* build/fuzz/artifacts/ 2>/dev/null || true
    fi
  done
  [ "$fuzz_failed" -eq 0 ] || { echo "Inputs that failed are in build/fuzz/artifacts/" >&2; exit 1; }
  echo "Fuzzing: $((SECONDS - start)) s"
  passed+=("fuzz ${#fuzz_targets[@]} targets of ${fuzz_seconds} s")
}

stage_windows() {
  # The whole launcher once more, cross-built for Windows and run under wine:
  # the core, the windows on Qt's offscreen platform (no display needed), the
  # console companion under cmd and the zip unpacked into a fresh wine prefix
  # on a virtual display. Qt for Windows is built once into a cache outside the
  # clone (scripts/windows-qt.sh) and reused while it is whole.
  start=$SECONDS
  MORVANE_WINDOWS_QT=$(MORVANE_JOBS=$jobs scripts/windows-qt.sh | tail -n 1)
  export MORVANE_WINDOWS_QT
  echo "Qt for Windows: $((SECONDS - start)) s"
  WINEPREFIX=$(mktemp -d)
  export WINEPREFIX WINEDEBUG=-all
  timeout 180 wineboot -i >/dev/null 2>&1 || echo "wineboot did not finish; wine completes the prefix on first use" >&2
  cmake --preset windows-ui-wine >/dev/null
  cmake --build --preset windows-ui-wine -j "$jobs"
  # Under load wine now and then fails to start a test's process at all (no
  # output, no time taken): such a test gets one more try.
  # Wine names host files in the locale's charset: without a UTF-8 locale (a
  # fresh machine may set none) a name such as "ład.lpr" cannot be made at all.
  # C.UTF-8 still gives wine its usual code page, 1252.
  LANG=C.UTF-8 LC_ALL=C.UTF-8 MORVANE_EXPECT_CODE_PAGE=1252 run_ctest windows-1252 --preset windows-ui-wine -j "$jobs" --repeat until-pass:2
  # Once more under a double-byte code page (932, Japanese), where the second
  # byte of a character may be "\" or "|". Wine takes its code page from the
  # locale; the tests check that they really run under 932.
  if ! locale -a 2>/dev/null | grep -qx 'ja_JP.utf8'; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8 || true
  fi
  LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 MORVANE_EXPECT_CODE_PAGE=932 \
    run_ctest windows-932 --preset windows-ui-wine -j "$jobs" --repeat until-pass:2
  echo "Windows build and tests under wine, code pages 1252 and 932: $((SECONDS - start)) s"
}

for stage in "${stages[@]}"; do
  "stage_$stage"
done

summary=$(printf '%s, ' "${passed[@]}")
echo "All passed in $(((SECONDS - began) / 60)) min $(((SECONDS - began) % 60)) s: ${summary%, }"
