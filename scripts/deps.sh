#!/usr/bin/env bash
# Makes sure the Debian packages tidebite needs are installed.
#
#   scripts/deps.sh           packages to build and test (what test.sh needs)
#   scripts/deps.sh --game    those plus the packages the windowed game needs (play.sh)
#
# It can also be sourced; then call `tidebite_ensure_deps [--game]`, which returns
# instead of exiting.
#
# Nothing is installed when everything is already there. As root, missing packages are
# installed with apt-get (after one `apt-get update`). Otherwise the exact sudo command
# is printed and the result is 1.

TIDEBITE_BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config git clang-format
    # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer
    clang libclang-rt-14-dev
    libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # the window: SDL2, GLES 3 through Mesa, PNG pictures; Xvfb runs the windowed tests
    libsdl2-dev libgles-dev libegl-dev libstb-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
    # a windowed test traces which threads and processes the game starts; another
    # presses a key in the window (the autopilot hands the controls back); another
    # compares pictures (scripts/compare-pictures.sh)
    strace xdotool imagemagick
    # sound and text: OpenAL Soft, the DejaVu font
    libopenal-dev fonts-dejavu-core
)

TIDEBITE_GAME_PACKAGES=(
    libopenal-dev
)

# Prints, one a line, each given package that is not fully installed.
tidebite_missing_packages() {
    local pkg status
    for pkg in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        if [[ $status != *"install ok installed"* ]]; then
            printf '%s\n' "$pkg"
        fi
    done
}

tidebite_ensure_deps() {
    local wanted=("${TIDEBITE_BUILD_PACKAGES[@]}")
    case "${1:-}" in
        "") ;;
        --game) wanted+=("${TIDEBITE_GAME_PACKAGES[@]}") ;;
        *)
            echo "deps.sh: unknown argument '$1'; expected nothing or --game" >&2
            return 2
            ;;
    esac

    local missing=()
    mapfile -t missing < <(tidebite_missing_packages "${wanted[@]}")
    if ((${#missing[@]} == 0)); then
        echo "deps.sh: all ${#wanted[@]} packages are installed"
        return 0
    fi

    echo "deps.sh: missing packages: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        echo "deps.sh: not root, so nothing was installed. Run:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi

    # One update per shell, even if this is called more than once.
    if [[ -z ${TIDEBITE_APT_UPDATED:-} ]]; then
        DEBIAN_FRONTEND=noninteractive apt-get update -y || return 1
        TIDEBITE_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" || return 1

    local still=()
    mapfile -t still < <(tidebite_missing_packages "${missing[@]}")
    if ((${#still[@]} != 0)); then
        echo "deps.sh: apt-get finished but these are still not installed: ${still[*]}" >&2
        return 1
    fi
    echo "deps.sh: installed ${missing[*]}"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    tidebite_ensure_deps "$@"
fi
