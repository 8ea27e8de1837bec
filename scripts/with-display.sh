#!/usr/bin/env bash
# Runs a command on a private virtual display (Xvfb, Mesa's software rasteriser), so
# windowed tests and benchmarks need no screen and never disturb the user's own.
#
#   scripts/with-display.sh COMMAND [ARG...]
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "with-display.sh: xvfb-run is missing; run scripts/deps.sh as root" >&2
    exit 3
fi
# Under AddressSanitizer, Mesa's drivers and D-Bus (loaded by SDL and GL at run time,
# and unloaded before exit) leave allocations that LeakSanitizer cannot attribute to a
# library, so they cannot be suppressed by name. Leak checking stays on for every
# headless test, which runs all of the game's own code.
if [[ -n ${ASAN_OPTIONS:-} ]]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0"
fi
# MIT-SHM (on by default; named so it stays on): Mesa's GLX hands each frame over in
# shared memory instead of down the X socket.
exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp +extension MIT-SHM" "$@"
