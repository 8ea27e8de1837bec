#!/usr/bin/env bash
# A frame at rest looks as the same frame drawn in full: plays the main menu's first
# seconds twice, in full and with every frame drawn as frames at rest are
# (TIDEBITE_REST_PICTURES=1: the moving 3D view drawn smaller and scaled up, the overlay
# from its kept picture), takes a picture of the menu and one after a dialog opened over
# it (the overlay's layout changed, so a kept picture that was not made again shows),
# and holds every region of the pictures (8 x 8) to MIN_DB of PSNR
# (scripts/compare-pictures.sh). The frame log shows that the resting way was drawn.
#
#   rest_picture.sh TIDEBITE DATA_DIR MIN_DB
set -euo pipefail
game=$1 data=$2 floor=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$data"
for way in full rest; do
    cat >"$data/$way.scn" <<SCRIPT
run 3.5
screenshot $data/$way-1.png
call "Main Menu Script" Main_Menu_Script.ShowRateDialog
tick 2
screenshot $data/$way-2.png
SCRIPT
    rest=0
    [[ $way == rest ]] && rest=1
    TIDEBITE_REST_PICTURES=$rest TIDEBITE_FRAME_LOG="$data/$way.tsv" "$game" --scene MainMenu --screen 1280x720 \
        --data-dir "$data/settings" --fresh-data "$data/$way.scn" >/dev/null
done
scaled() { grep -c "3D scaled up" "$1" || true; }
full=$(scaled "$data/full.tsv") rest=$(scaled "$data/rest.tsv")
echo "MainMenu: $rest frames scaled up at rest, $full in full"
((full == 0 && rest > 0))
for picture in 1 2; do
    "$root/scripts/compare-pictures.sh" "$data/full-$picture.png" "$data/rest-$picture.png" 8 8 "$floor" | tail -1
done
