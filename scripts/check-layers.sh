#!/usr/bin/env bash
# Checks the layers of the sources: every #include "..." in engine/, game/ and app/ must
# point to the file's own folder or to a folder its layer may use (the table below), and
# platform headers (SDL, GL, OpenAL, Bullet, SQLite) appear only in engine/backends/ and
# in the window's files of app/. Prints each include that points up and exits 1 if there
# is one; exits 0 with a one-line summary otherwise.
#
#   scripts/check-layers.sh          check the tree this script is in
#   scripts/check-layers.sh --count  also print how many includes each pair of folders has
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# A folder may include its own headers and those of the folders listed for it. The
# lists are written out in full (not transitively): a new edge is a decision, made here.
# Engine: the kernel at the bottom, each service above it, scene files above every
# service, the backends above their services. Game: its core at the bottom, content and
# the subsystems above it. The app sits on top and may include everything.
declare -A allowed=(
    [engine/core]=""
    [engine/device]="engine/core"
    [engine/store]="engine/core"
    [engine/physics]="engine/core"
    [engine/animation]="engine/core"
    [engine/audio]="engine/core"
    [engine/widgets]="engine/core engine/device"
    [engine/render]="engine/core engine/device engine/animation engine/widgets"
    [engine/scene]="engine/core engine/device engine/store engine/physics engine/animation engine/audio engine/widgets engine/render"
    [engine/backends/null]="engine/core engine/physics engine/store engine/audio"
    [engine/backends/bullet]="engine/core engine/physics"
    [engine/backends/sqlite]="engine/core engine/store"
    [engine/backends/openal]="engine/core engine/audio"
    [engine/backends/stb]="engine/core"
    [engine/backends/font]="engine/core engine/widgets"
    [engine/backends/sdl]="engine/core engine/device engine/widgets"
    [engine/backends/gles]="engine/core engine/device engine/animation engine/widgets engine/render engine/backends/font"
)
engine_services="engine/core engine/device engine/store engine/physics engine/animation engine/audio engine/widgets engine/render engine/scene"
allowed[game/core]="$engine_services"
allowed[game/content]="$engine_services game/core"
allowed[game/ads]="$engine_services game/core"
allowed[game/play]="$engine_services game/core game/ads"
allowed[game/player]="$engine_services game/core"
allowed[game/creatures]="$engine_services game/core game/play"
allowed[game/menus]="$engine_services game/core game/ads game/play"
allowed[game]="$engine_services game/core game/content game/ads game/play game/player game/creatures game/menus"

# Folders whose files may include platform headers.
platform_ok='^(engine/backends/|app/window)'
platform_headers='^#include <(SDL|GLES|GL/|EGL|AL/|al\.h|alc\.h|bullet/|btBullet|BulletCollision|BulletDynamics|LinearMath|sqlite3)'

# The layer of a folder: its own row, else that of the nearest folder above it with one
# (engine/core/compat is part of engine/core); app and everything in it is "app".
declare -A layerCache=()
layerOf() {
    local d=$1
    if [[ -z ${layerCache[$1]+set} ]]; then
        while [[ -n $d && $d == */* && -z ${allowed[$d]+set} ]]; do d=${d%/*}; done
        [[ $d == app || $d == app/* ]] && d=app
        [[ -n ${allowed[$d]+set} || $d == app ]] || d=$1
        layerCache[$1]=$d
    fi
    layer=${layerCache[$1]}
}

count=0
declare -A pairs=()
bad=()
while IFS= read -r -d '' file; do
    layerOf "${file%/*}"
    dir=$layer
    while IFS= read -r line; do
        if [[ $line =~ $platform_headers ]] && ! [[ $file =~ $platform_ok ]]; then
            bad+=("$file: platform header outside the backends: $line")
            continue
        fi
        [[ $line =~ ^#include\ \"([^\"]+)\" ]] || continue
        inc=${BASH_REMATCH[1]}
        layerOf "${inc%/*}"
        target=$layer
        count=$((count + 1))
        [[ $target == "$dir" ]] && continue
        pairs["$dir -> $target"]=$((${pairs["$dir -> $target"]:-0} + 1))
        [[ $dir == app ]] && continue
        if [[ -z ${allowed[$dir]+set} ]]; then
            bad+=("$file: folder $dir has no row in scripts/check-layers.sh")
            continue
        fi
        ok=0
        for a in ${allowed[$dir]}; do
            [[ $target == "$a" ]] && ok=1 && break
        done
        ((ok)) || bad+=("$file: includes $inc ($dir may not use $target)")
    done < <(grep -E '^#include ' "$file")
done < <(find engine game app -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [[ ${1:-} == --count ]]; then
    for p in "${!pairs[@]}"; do printf '%5d %s\n' "${pairs[$p]}" "$p"; done | sort -k2
fi
if ((${#bad[@]} != 0)); then
    printf 'check-layers: %s\n' "${bad[@]}"
    echo "check-layers: ${#bad[@]} include(s) point up or out of their layer"
    exit 1
fi
echo "check-layers: ${count} includes checked, none points up"
