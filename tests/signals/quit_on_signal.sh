#!/usr/bin/env bash
# A run that SIGTERM or SIGINT stops quits as a normal exit does: it ends within
# seconds with exit status 128 + the signal and one line naming it, its settings are
# kept and the database is closed cleanly (no write-ahead log is left behind).
#
#   tests/signals/quit_on_signal.sh BINARY DATA_DIR MODE TERM|INT
#
# MODE: headless-script, headless-stdin, headless-waiting (a script on standard input
# that sends no more lines), headless-frames, windowed-script, windowed-played (the
# windowed ones on a display: run under scripts/with-display.sh).
set -u
set -m  # the game runs as a job of its own: SIGINT is not ignored there
bin=$1 data=$2 mode=$3 sig=$4
rm -rf "$data"
mkdir -p "$data"
script=$data/run.scn
printf 'store set unlockLevel int 7\nrun 100000\n' >"$script"
stored=1  # the run stores unlockLevel = 7 before the signal comes
printf 'expect key unlockLevel 7\n' >"$data/check.scn"
# Whether the setting is in the database (a second game on the folder reads it).
holdsSetting() { "$bin" --headless --data-dir "$data" --frames 0 "$data/check.scn" >/dev/null 2>&1; }

case $mode in
    headless-script) "$bin" --headless --data-dir "$data" "$script" >"$data/out" 2>"$data/err" & ;;
    headless-stdin) "$bin" --headless --data-dir "$data" - <"$script" >"$data/out" 2>"$data/err" & ;;
    headless-waiting)
        mkfifo "$data/in"
        exec 3<>"$data/in"  # held open: the game waits for a line that never comes
        echo 'store set unlockLevel int 7' >&3
        "$bin" --headless --data-dir "$data" - <"$data/in" >"$data/out" 2>"$data/err" &
        ;;
    headless-frames)
        stored=0
        "$bin" --headless --data-dir "$data" --frames 100000000 >"$data/out" 2>"$data/err" &
        ;;
    windowed-script) "$bin" --data-dir "$data" "$script" >"$data/out" 2>"$data/err" & ;;
    windowed-played)
        stored=0
        "$bin" --data-dir "$data" >"$data/out" 2>"$data/err" &
        ;;
    *)
        echo "unknown mode $mode" >&2
        exit 2
        ;;
esac
pid=$!

# Running: the setting stored (or, with nothing to store, the folder locked and a
# little time to get into the loop).
for ((i = 0; i < 600; ++i)); do
    if ((stored)) && [[ -e $data/settings.db-wal ]] && holdsSetting; then break; fi
    if ((!stored)) && [[ -e $data/settings.db.lock ]]; then
        sleep 2
        break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the game ended before the signal:" >&2
        cat "$data/err" >&2
        exit 1
    fi
    sleep 0.1
done
sleep 0.5
kill -s "$sig" "$pid"
for ((i = 0; i < 300; ++i)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    echo "FAIL: still running 30 s after SIG$sig" >&2
    exit 1
fi
wait "$pid"
status=$?
want=$((128 + $(kill -l "$sig")))
fail=0
if ((status != want)); then
    echo "FAIL: exit status $status, expected $want" >&2
    fail=1
fi
if ! grep -q "stopped by SIG$sig" "$data/err"; then
    echo "FAIL: no line saying the run was stopped by SIG$sig" >&2
    fail=1
fi
if [[ -e $data/settings.db-wal ]]; then
    echo "FAIL: the settings database was not closed (settings.db-wal is left)" >&2
    fail=1
fi
if ((stored)); then
    if ! holdsSetting; then
        echo "FAIL: the stored setting is lost" >&2
        fail=1
    fi
fi
if ((fail)); then
    echo "standard error of the run:" >&2
    cat "$data/err" >&2
    exit 1
fi
echo "quit on SIG$sig ($mode): exit status $status"
