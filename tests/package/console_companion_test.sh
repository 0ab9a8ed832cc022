#!/usr/bin/env bash
# The console companion morvane-launcher.com under wine's cmd: cmd finds it
# before the .exe, and it hands the launcher its arguments exactly, passes its
# output and exit code through, and starts it alone when given no arguments.
# The arguments are checked on the stand-in game, run through a copy of the
# companion named after it (the companion runs the .exe of its own name).
# Usage: console_companion_test.sh <folder of the Windows programs> <version>
set -euo pipefail
bin=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
win() { winepath -w "$1" 2>/dev/null; }

# A folder of its own, so that nothing the launcher reads comes from the tests'.
mkdir "$work/launcher" "$work/game" "$work/out"
cp "$bin"/morvane-launcher.com "$bin"/morvane-launcher.exe "$bin"/*.dll "$work/launcher/"
# The platform the zip ships, and no other.
mkdir "$work/launcher/platforms"
cp "$bin/platforms/qwindows.dll" "$work/launcher/platforms/"
launcher=$(win "$work/launcher")
: >"$work/empty"

# run NAME DIR LINE: runs LINE in cmd in DIR, from a batch file so that cmd
# reads the line exactly as a player would type it; leaves NAME.out, NAME.err
# (as written) NAME.txt (without carriage returns) and NAME.rc.
run() {
  local rc=0
  printf '@echo off\r\ncd /d %s\r\n%s\r\nexit /b %%errorlevel%%\r\n' "$2" "$3" >"$work/$1.bat"
  wine cmd /c "$(win "$work/$1.bat")" >"$work/$1.out" 2>"$work/$1.err" </dev/null || rc=$?
  echo "$rc" >"$work/$1.rc"
  tr -d '\r' <"$work/$1.out" >"$work/$1.txt"
}

run version "$launcher" "morvane-launcher --version"
[ "$(cat "$work/version.rc")" = 0 ] || fail "--version ended with $(cat "$work/version.rc")"
[ "$(cat "$work/version.txt")" = "morvane-launcher $version" ] ||
  fail "--version printed: $(cat "$work/version.txt")"

run help "$launcher" "morvane-launcher --help"
[ "$(cat "$work/help.rc")" = 0 ] || fail "--help ended with $(cat "$work/help.rc")"
grep -q -- '--print-command-line' "$work/help.txt" || fail "--help printed: $(cat "$work/help.txt")"

run bogus "$launcher" "morvane-launcher --bogus"
[ "$(cat "$work/bogus.rc")" = 2 ] || fail "--bogus ended with $(cat "$work/bogus.rc")"
[ ! -s "$work/bogus.out" ] || fail "--bogus wrote to standard output"
grep -q "Unknown option 'bogus'" "$work/bogus.err" || fail "--bogus told: $(cat "$work/bogus.err")"

# The line as the window would show it, byte for byte as the .exe writes it.
run line "$launcher" "morvane-launcher --print-command-line"
[ "$(cat "$work/line.rc")" = 0 ] || fail "--print-command-line ended with $(cat "$work/line.rc")"
(cd "$work/launcher" && wine ./morvane-launcher.exe --print-command-line >"$work/direct.out" </dev/null)
[ -s "$work/direct.out" ] || fail "the .exe printed no command line"
cmp -s "$work/line.out" "$work/direct.out" ||
  fail "the companion printed $(cat "$work/line.out"), the .exe $(cat "$work/direct.out")"

# A preset name with a blank arrives whole; the message goes to standard error
# and the exit status 1 comes back.
run preset "$launcher" 'morvane-launcher --preset "no such one" --print-command-line'
[ "$(cat "$work/preset.rc")" = 1 ] || fail "a missing preset ended with $(cat "$work/preset.rc")"
grep -q "No preset no such one" "$work/preset.err" || fail "a missing preset told: $(cat "$work/preset.err")"
[ ! -s "$work/preset.out" ] || fail "a missing preset wrote to standard output"
[ ! -e "$work/launcher/exepath.set" ] || fail "the command line wrote exepath.set"

# In output that is not a console's, each letter the code page lacks is "?",
# never a look-alike ("Lodz" is another preset): in the launcher's message
# and in the companion's own. "Łódź" is "?", 0xF3, "d?" in 1252 and "??d?"
# in 932. Given by wine from the command line here, since cmd reads a batch
# file in the console's code page.
shown=$(printf '[?](\363|[?])d[?]')
rc=0
(cd "$work/launcher" && wine cmd /c 'morvane-launcher.com --preset Łódź') \
  >"$work/lacking.out" 2>"$work/lacking.err" <"$work/empty" || rc=$?
[ "$rc" = 1 ] || fail "a preset name with letters the code page lacks ended with $rc"
LC_ALL=C grep -qaE "No preset $shown in " "$work/lacking.err" ||
  fail "a preset name with letters the code page lacks told: $(cat "$work/lacking.err")"
mkdir "$work/Łódź"
cp "$bin/morvane-launcher.com" "$work/Łódź/"
rc=0
wine "$work/Łódź/morvane-launcher.com" --version >"$work/orphan.out" 2>"$work/orphan.err" \
  <"$work/empty" || rc=$?
[ "$rc" = 1 ] || fail "the companion without its launcher ended with $rc"
LC_ALL=C grep -qaE "[\\]$shown[\\]morvane-launcher[.]exe: error " "$work/orphan.err" ||
  fail "the companion without its launcher told: $(cat "$work/orphan.err")"

# The arguments exactly, on the stand-in game.
cp "$bin/fake_game.exe" "$work/game/"
cp "$bin/morvane-launcher.com" "$work/game/fake_game.com"
game=$(win "$work/game")
MORVANE_FAKE_GAME_OUT=$(win "$work/out")
export MORVANE_FAKE_GAME_OUT
run args "$game" 'fake_game "two words" "" back\slash "say \"hi\"" trailing\\ x"y z"'
[ "$(cat "$work/args.rc")" = 0 ] || fail "the game ended with $(cat "$work/args.rc"): $(cat "$work/args.err")"
recorded=$(ls "$work"/out/*.args)
[ "$(echo "$recorded" | wc -l)" = 1 ] || fail "expected one start of the game, got: $recorded"
printf '%s\n' "$game" "two words" "" 'back\slash' 'say "hi"' 'trailing\\' 'xy z' >"$work/expected"
tr -d '\r' <"$recorded" | cmp -s - "$work/expected" ||
  fail "the game got: $(cat "$recorded"), expected: $(cat "$work/expected")"
# It ran through the companion, which names the program by its full path.
grep -qF "\"$game\\fake_game.exe\"" "${recorded%.args}.startup" ||
  fail "the game was not started by the companion: $(head -1 "${recorded%.args}.startup")"
rm "$work"/out/*

# The game's own exit status: the stand-in ends with 2 without its output folder.
(unset MORVANE_FAKE_GAME_OUT && run status "$game" "fake_game x")
[ "$(cat "$work/status.rc")" = 2 ] || fail "the game's status 2 came back as $(cat "$work/status.rc")"

# No arguments: the program is started and the companion returns at once.
run alone "$game" "fake_game"
[ "$(cat "$work/alone.rc")" = 0 ] || fail "without arguments the companion ended with $(cat "$work/alone.rc")"
for _ in $(seq 100); do
  ls "$work"/out/*.args >/dev/null 2>&1 && break
  sleep 0.2
done
recorded=$(ls "$work"/out/*.args 2>/dev/null || true)
[ -n "$recorded" ] || fail "without arguments the program did not start"
[ "$(tr -d '\r' <"$recorded")" = "$game" ] || fail "without arguments the program got: $(cat "$recorded")"
echo "console companion: all passed"
