#!/usr/bin/env bash
# Makes sure the Debian packages of the web build are installed: Emscripten (with its
# own clang and libc++), Node.js and npm to run the headless build, and dpkg-dev for
# `apt-get source` (scripts/web/third-party.sh).
#
#   scripts/web/deps.sh            what the headless wasm build and its tests need
#   scripts/web/deps.sh --browser  those plus Debian's chromium for the browser tests
#
# Like scripts/deps.sh: nothing is installed when everything is there; as root the
# missing packages are installed with apt-get, otherwise the sudo command is printed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../deps.sh
source "${here}/../deps.sh"

# tclsh makes SQLite's amalgamation from its source tree.
TIDEBITE_WEB_PACKAGES=(emscripten dpkg-dev xz-utils tcl)
# Node.js may come from elsewhere than Debian (a newer release); any `node` and `npm`
# on PATH do.
case "${1:-}" in
    "") ;;
    --browser) TIDEBITE_WEB_PACKAGES+=(chromium) ;;
    *)
        echo "web/deps.sh: unknown argument '$1'; expected nothing or --browser" >&2
        exit 2
        ;;
esac
command -v node >/dev/null 2>&1 || TIDEBITE_WEB_PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || TIDEBITE_WEB_PACKAGES+=(npm)

missing=()
mapfile -t missing < <(tidebite_missing_packages "${TIDEBITE_WEB_PACKAGES[@]}")
if ((${#missing[@]} == 0)); then
    echo "web/deps.sh: all ${#TIDEBITE_WEB_PACKAGES[@]} packages are installed"
    exit 0
fi
echo "web/deps.sh: missing packages: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
    echo "web/deps.sh: not root, so nothing was installed. Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
DEBIAN_FRONTEND=noninteractive apt-get update -y
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
still=()
mapfile -t still < <(tidebite_missing_packages "${missing[@]}")
if ((${#still[@]} != 0)); then
    echo "web/deps.sh: apt-get finished but these are still not installed: ${still[*]}" >&2
    exit 1
fi
echo "web/deps.sh: installed ${missing[*]}"
