#!/usr/bin/env bash
# The game starts no process once it runs a second thread: a forked child holds only
# the thread that forked, so any lock another thread held at that moment (the
# allocator's, under the sanitizers) stays locked in the child for ever. With no session
# bus, SDL's D-Bus forks a helper as events start; that must come before the game's own
# threads do.
#
#   tests/windowed/no_fork_beside_threads.sh TIDEBITE DIR
set -euo pipefail
game=$1 dir=$2
rm -rf "$dir" && mkdir -p "$dir"
# Where tracing is not allowed (a container without ptrace) the test cannot look.
if ! strace -qq -o /dev/null true 2>"$dir/strace-check"; then
    echo "skipped: strace cannot trace here: $(head -n1 "$dir/strace-check")"
    exit 77
fi
status=0
env -u DBUS_SESSION_BUS_ADDRESS strace -f -qq -e trace=clone,clone3,fork,vfork -o "$dir/trace" \
    "$game" --scene Scene1 --screen 320x180 --frames 3 --data-dir "$dir/data" --fresh-data \
    >"$dir/out" 2>&1 || status=$?
if ((status != 0)); then
    echo "the game failed (exit $status):"
    cat "$dir/out"
    exit 1
fi
# Thread clones carry CLONE_THREAD; any other clone, fork or vfork starts a process.
awk '
    /resumed>/ { next }
    /(clone3?|v?fork)\(/ {
        if ($0 ~ /CLONE_THREAD/) { threads++; next }
        processes++
        if (threads > 0) { print "a process started beside " threads " thread(s): " $0; bad = 1 }
    }
    END {
        if (threads == 0) { print "no thread seen: the trace is not of the game"; exit 1 }
        if (!bad) printf "%d thread(s), %d process(es), none started beside a thread\n", threads, processes
        exit bad
    }' "$dir/trace"
