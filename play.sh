#!/usr/bin/env bash
# Builds the release game and starts it. Arguments go straight to the game.
#
#   ./play.sh                 opens the game window on the main menu
#   ./play.sh --headless ...  runs without a window (the scenario driver)
#   ./play.sh --help          the game's own options
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

bash scripts/deps.sh --game

cmake --preset release
cmake --build --preset release -j"$(nproc)" --target tidebite

exec build/release/tidebite "$@"
