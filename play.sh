#!/usr/bin/env bash
# Builds the release game and starts it. Arguments go straight to the game.
#
#   ./play.sh                 opens the game window on the main menu
#   ./play.sh --headless ...  runs without a window (the scenario driver)
#   ./play.sh --help          the game's own options
#   ./play.sh --web [--port N] [--host ADDR]
#                             builds the web build and serves it (127.0.0.1:8080 unless
#                             told otherwise); open the address it prints in a browser
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

if [[ ${1:-} == --web ]]; then
    shift
    serve_args=()
    while (($#)); do
        case "$1" in
            --port | --host)
                (($# >= 2)) || { echo "play.sh: $1 needs a value" >&2; exit 2; }
                serve_args+=("$1" "$2")
                shift 2
                ;;
            *)
                echo "play.sh: unknown argument '$1' after --web; expected --port N or --host ADDR" >&2
                exit 2
                ;;
        esac
    done
    bash scripts/deps.sh
    bash scripts/web/deps.sh
    export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
    cmake --preset web
    cmake --build --preset web -j"$(nproc)" --target tidebite_site
    exec node scripts/web/serve.js build/web/site "${serve_args[@]}"
fi

# The native game prints one line before it starts; the packages' check and the build
# write to build/play.log, which is printed whole only when one of them fails.
mkdir -p build
log=build/play.log
failed() {
    cat "$log" >&2
    echo "play.sh: $1 (all of it is in $log)" >&2
    exit 1
}
bash scripts/deps.sh --game >"$log" 2>&1 || failed "the packages the game needs are missing"
installed=$(grep -c '^deps.sh: installed' "$log" || true)
{ cmake --preset release && cmake --build --preset release -j"$(nproc)" --target tidebite; } >>"$log" 2>&1 ||
    failed "the build failed"
if [[ $installed -gt 0 ]]; then
    echo "play.sh: installed the missing packages and built build/release/tidebite; starting it"
else
    echo "play.sh: build/release/tidebite is built; starting it"
fi
exec build/release/tidebite "$@"
