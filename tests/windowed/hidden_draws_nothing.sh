#!/usr/bin/env bash
# A game played by hand draws nothing while its window is hidden (unmapped, as a
# minimised window is), and draws again once it is shown: plays the main menu, hides its
# window with xdotool for three seconds and counts the frames its frame log lists.
#
#   hidden_draws_nothing.sh TIDEBITE DATA_DIR
set -euo pipefail
game=$1 data=$2
command -v xdotool >/dev/null || {
    echo "xdotool is missing: skipped"
    exit 77
}
mkdir -p "$data"
log="$data/frames.tsv"
rm -f "$log"
TIDEBITE_FRAME_LOG="$log" "$game" --scene MainMenu --screen 320x180 --data-dir "$data" --fresh-data \
    >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
lines() { if [[ -f $log ]]; then wc -l <"$log"; else echo 0; fi; }
# Until the menu's moving view is being drawn (a loading screen alone is drawn once).
for ((i = 0; i < 60; ++i)); do
    before=$(lines)
    sleep 0.5
    (($(lines) > before + 2)) && break
done
window=$(xdotool search --pid $pid | head -1)
xdotool windowunmap "$window"
sleep 1
hidden=$(lines)
sleep 3
still=$(lines)
xdotool windowmap "$window"
# Shown again: frames within a few seconds, however loaded the machine.
for ((i = 0; i < 20; ++i)); do
    sleep 0.5
    (($(lines) > still)) && break
done
shown=$(lines)
echo "MainMenu: $((still - hidden)) frames drawn in 3 s hidden, $((shown - still)) after it was shown again"
((still == hidden && shown > still))
