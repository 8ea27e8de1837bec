#!/usr/bin/env bash
# The display lost under a running game (its X server killed mid-run): the game ends
# with its one line and exit status 3, and what it stored before is kept.
#
#   display_lost.sh TIDEBITE WORKDIR
set -uo pipefail
game=$1 work=$2
command -v Xvfb >/dev/null 2>&1 || { echo "no Xvfb"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
if [[ -n ${ASAN_OPTIONS:-} ]]; then export ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0"; fi

# A private X server; it writes the number of the display it took to fd 3.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start"; cat "$work/xvfb.err"; kill $xvfb; exit 1; }

printf 'store set unlockLevel int 6\nrun 600\n' >"$work/play.scn"
DISPLAY=:$(head -1 "$work/display") TIDEBITE_FRAME_LOG="$work/frames.tsv" \
    "$game" --screen 320x180 --data-dir "$work/data" "$work/play.scn" >/dev/null 2>"$work/game.err" &
pid=$!
# Once it draws frames (its setting stored), the server goes.
for _ in $(seq 600); do
    [[ -f $work/frames.tsv && $(wc -l <"$work/frames.tsv") -ge 30 ]] && break
    sleep 0.1
done
kill -9 $xvfb
wait $xvfb 2>/dev/null
wait $pid
status=$?

fail=0
echo "exit status $status"
[[ $status == 3 ]] || fail=1
last=$(tail -1 "$work/game.err")
echo "last line: $last"
[[ $last =~ ^tidebite:\ cannot\ show\ the\ game:\ .*run\ it\ with\ --headless ]] || fail=1
kept=$(printf 'print key unlockLevel\n' | "$game" --headless --data-dir "$work/data" - 2>/dev/null)
echo "stored unlockLevel: $kept"
[[ $kept == 6 ]] || fail=1
[[ $fail == 0 ]] || { echo "--- game's standard error:"; cat "$work/game.err"; }
exit $fail
