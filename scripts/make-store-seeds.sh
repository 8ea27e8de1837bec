#!/usr/bin/env bash
# Writes the seeds of settings_store_fuzz: settings databases written by the game
# itself, in fuzz/corpus/settings_store_fuzz/ (or OUT_DIR):
#   fresh.db            a first start on the main menu
#   level_completed.db  after a completion of the first level (unlocked levels, counts)
#   preferences.db      after the player changed the settings (sound, music, steering)
#
#   scripts/make-store-seeds.sh BINARY [OUT_DIR]
set -euo pipefail
bin=$1
out=${2:-$(dirname "${BASH_SOURCE[0]}")/../fuzz/corpus/settings_store_fuzz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# One database: NAME, then the script the game runs on a fresh data folder.
make() {
    local name=$1
    mkdir -p "$work/$name"
    printf '%s\n' "$2" >"$work/$name.scn"
    "$bin" --headless --data-dir "$work/$name" --fresh-data "$work/$name.scn" >/dev/null
    # The game closed the database: everything is in the one file.
    cp "$work/$name/settings.db" "$out/$name.db"
}

make fresh 'run 1'
make level_completed 'load Scene1
call "Gameplay Script" GamePlay_Script.level_complete_dailoug
tick 2
expect key unlockLevel 2'
make preferences 'load MainMenu
run 3.5
press "Menu/Settings Button"
press "Settings Dialog/Settings/Sound"
press "Settings Dialog/Settings/Music Down"
press "Settings Dialog/Settings/Steering Down"
press "Settings Dialog/Done"
expect key tidebite.sound 0'
ls -l "$out"
