#!/usr/bin/env bash
# Models drawn as their joins look as they do drawn by their parts: plays SCENE's
# first seconds in the window twice, with the joins and with every model drawn by its
# parts (TIDEBITE_JOINS=0), takes a picture from each camera, and holds every region of
# the pictures (8 x 8) to MIN_DB of PSNR (scripts/compare-pictures.sh). The frame log
# shows that the joins were drawn: fewer instances in the last frame.
#
#   joins_picture.sh TIDEBITE DATA_DIR SCENE MIN_DB
set -euo pipefail
game=$1 data=$2 scene=$3 floor=$4
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$data"
for way in joined parts; do
    cat >"$data/$way.scn" <<SCRIPT
run 4.5
call "Gameplay Script" GamePlay_Script.Ok_dailoug_pressed
run 1
screenshot $data/$way-1.png
call "Gameplay Script" GamePlay_Script.change_camera_prespective
run 0.2
screenshot $data/$way-2.png
SCRIPT
    joins=1
    [[ $way == parts ]] && joins=0
    TIDEBITE_JOINS=$joins TIDEBITE_FRAME_LOG="$data/$way.tsv" "$game" --scene "$scene" --screen 640x360 \
        --data-dir "$data/settings" --fresh-data "$data/$way.scn" >/dev/null
done
# The instances column of the last frame.
instances() { awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "instances") c = i } END { print $c }' "$1"; }
joined=$(instances "$data/joined.tsv") parts=$(instances "$data/parts.tsv")
echo "$scene: $joined instances in the last frame with the joins, $parts by parts"
((joined < parts))
for camera in 1 2; do
    "$root/scripts/compare-pictures.sh" "$data/joined-$camera.png" "$data/parts-$camera.png" 8 8 "$floor" | tail -1
done
