#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb on the first free display), then ends
# the server; the exit status is the command's. For tests whose game ends within a
# second, where xvfb-run's clean-up can race with the server and fail the run.
#
#   own_display.sh COMMAND [ARG...]
set -uo pipefail
command -v Xvfb >/dev/null 2>&1 || { echo "no Xvfb"; exit 77; }
if [[ -n ${ASAN_OPTIONS:-} ]]; then export ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0"; fi
number=$(mktemp)
trap 'rm -f "$number"' EXIT
# Xvfb writes the number of the display it took to fd 3.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp +extension MIT-SHM 3>"$number" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $number ]] && break; sleep 0.1; done
[[ -s $number ]] || { echo "Xvfb did not start"; kill $xvfb; exit 1; }
DISPLAY=:$(head -1 "$number") "$@"
status=$?
kill $xvfb
wait $xvfb 2>/dev/null
exit $status
