#!/usr/bin/env bash
# Pictures of every scene for docs/scenes/: the release build on a private Xvfb
# display at 1280 x 720. Menus are taken after their first seconds; levels after the
# objective is closed and the shark has swum a little (docs/scenes/level.scn), and
# "Scene1" once more from its third camera, above the water (docs/scenes/level_above.scn).
#
#   scripts/screenshots.sh [OUTDIR]     default docs/scenes
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=${1:-docs/scenes}
mkdir -p "$out"
cmake --preset release >/dev/null
cmake --build --preset release -j4 --target tidebite >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for scene in MainMenu LevelSelection Scene1 Scene2 Scene3 Scene4 Scene5 Scene6 Scene7 Scene8 Survival; do
    script=docs/scenes/menu.scn
    [[ $scene == Scene* || $scene == Survival ]] && script=docs/scenes/level.scn
    sed "s|OUT|$out/$scene.png|" "$script" >"$data/shot.scn"
    scripts/with-display.sh build/release/tidebite --scene "$scene" --screen 1280x720 --data-dir "$data/$scene" \
        --fresh-data "$data/shot.scn"
    echo "screenshots.sh: $out/$scene.png"
done
# A level from its third camera, above the water.
sed "s|OUT|$out/Scene1_above.png|" docs/scenes/level_above.scn >"$data/shot.scn"
scripts/with-display.sh build/release/tidebite --scene Scene1 --screen 1280x720 --data-dir "$data/Scene1_above" \
    --fresh-data "$data/shot.scn"
echo "screenshots.sh: $out/Scene1_above.png"
