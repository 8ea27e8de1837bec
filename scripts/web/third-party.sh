#!/usr/bin/env bash
# Builds the third-party libraries of the web build for wasm, once, from Debian's
# source packages: Bullet (LinearMath, BulletCollision, BulletDynamics), SQLite (its
# amalgamation, made from the source tree) and SDL2 (its own CMake under emcmake).
#
#   scripts/web/third-party.sh     prints the folder of the built libraries (last line)
#
# The result is cached outside the clone, in
#   ${TIDEBITE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tidebite/web}/<key>
# where the key hashes this script, the Emscripten version and the versions of the
# source packages (those of the -dev packages installed here), so a second run only
# checks the folder. The folder holds include/, lib/ and versions.txt.
#
# The sources come through `apt-get source` with a private apt configuration: its own
# source-parts folder with one deb-src entry for the Debian mirror and suite that this
# machine's apt already uses, its own lists and cache folders. The system's apt
# sources and lists are never touched.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="${TIDEBITE_JOBS:-$(nproc)}"
((jobs > 8)) && jobs=8

say() { echo "web/third-party.sh: $*" >&2; }
die() {
    say "$*"
    exit 1
}

command -v emcc >/dev/null 2>&1 || die "emcc not found: run scripts/web/deps.sh"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# source package -> the -dev package whose installed version names the source version
declare -A dev_of=([bullet]=libbullet-dev [sqlite3]=libsqlite3-dev [libsdl2]=libsdl2-dev)
sources=(bullet sqlite3 libsdl2)

declare -A want
for src in "${sources[@]}"; do
    v=$(dpkg-query -W -f='${source:Version}' "${dev_of[$src]}" 2>/dev/null || true)
    [[ -n $v ]] || die "${dev_of[$src]} is not installed (scripts/deps.sh installs it)"
    want[$src]=$v
done

# sed reads all of it: with head, emcc may be cut off mid-print and fail the pipe.
emver=$(emcc --version | sed -n 1p)
key=$({
    sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1
    echo "$emver"
    for src in "${sources[@]}"; do echo "$src=${want[$src]}"; done
} | sha256sum | cut -c1-16)
root="${TIDEBITE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tidebite/web}"
out="$root/$key"
if [[ -f $out/done ]]; then
    say "cached in $out"
    echo "$out"
    exit 0
fi

# One build at a time in a cache folder (several clones may share it); whoever waited
# finds it built.
mkdir -p "$root"
exec 9>"$root/.lock"
flock 9
if [[ -f $out/done ]]; then
    say "cached in $out"
    echo "$out"
    exit 0
fi
work="$root/work-$key"
# What a stopped or failed run left behind is thrown away.
rm -rf "$root"/work-* "$out"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
    "$work/src" "$out/include" "$out/lib"

# The mirror and suite this machine's apt reads its main packages from, e.g.
# "http://deb.debian.org/debian bookworm".
read -r mirror suite < <(apt-cache policy 2>/dev/null | awk '
    $NF == "Packages" && $3 ~ /\/main$/ {
        split($3, s, "/")
        if (s[1] !~ /-/) { print $2, s[1]; exit }
    }') || true
[[ -n ${mirror:-} && -n ${suite:-} ]] ||
    die "cannot tell the Debian mirror from 'apt-cache policy' (is 'apt-get update' done?)"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
{
    echo "Types: deb-src"
    echo "URIs: $mirror"
    echo "Suites: $suite"
    echo "Components: main"
    [[ -f $keyring ]] && echo "Signed-By: $keyring"
} >"$work/apt/sources.list.d/tidebite-web.sources"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
say "fetching the source lists of $mirror $suite"
apt-get "${apt_opts[@]}" -qq update >&2

for src in "${sources[@]}"; do
    say "fetching the source of $src ${want[$src]}"
    (cd "$work/src" && {
        apt-get "${apt_opts[@]}" -qq source --only-source "$src=${want[$src]}" >&2 ||
            { say "$src ${want[$src]} is not in $suite; taking its version there" &&
                apt-get "${apt_opts[@]}" -qq source --only-source "$src" >&2; }
    })
done

srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }
bullet_dir=$(srcdir bullet)
sqlite_dir=$(srcdir sqlite3)
sdl_dir=$(srcdir libsdl2)
[[ -d $bullet_dir && -d $sqlite_dir && -d $sdl_dir ]] || die "a source tree is missing in $work/src"
{
    for d in "$bullet_dir" "$sqlite_dir" "$sdl_dir"; do basename "$d"; done
    echo "$emver"
} >"$out/versions.txt"

build_bullet() {
    local b="$work/build/bullet"
    mkdir -p "$b"
    local lib
    for lib in LinearMath BulletCollision BulletDynamics; do
        find "$bullet_dir/src/$lib" -name '*.cpp' | sort >"$b/$lib.list"
        # one object per source; the folder structure is flattened with its path
        : >"$b/$lib.objs"
        while read -r f; do
            local o="$b/obj/${f#"$bullet_dir/src/"}"
            o="${o%.cpp}.o"
            echo "$o" >>"$b/$lib.objs"
            printf '%s\0%s\0' "$f" "$o"
        done <"$b/$lib.list" | TIDEBITE_BULLET_INC="$bullet_dir/src" xargs -0 -n2 -P"$jobs" sh -c \
            'mkdir -p "$(dirname "$2")" && em++ -O2 -DNDEBUG -w -I"$TIDEBITE_BULLET_INC" -c "$1" -o "$2"' sh ||
            die "Bullet's $lib does not build"
        # shellcheck disable=SC2046
        emar rcs "$out/lib/lib$lib.a" $(cat "$b/$lib.objs")
    done
    mkdir -p "$out/include/bullet"
    (cd "$bullet_dir/src" && find . -name "*.h" -print0 | tar -c --null -T - -f -) | tar -x -C "$out/include/bullet"
    say "Bullet built"
}

build_sqlite() {
    local b="$work/build/sqlite"
    mkdir -p "$b"
    command -v tclsh >/dev/null 2>&1 || die "tclsh is needed to make SQLite's amalgamation (apt-get install tcl)"
    (cd "$b" && "$sqlite_dir/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null) >&2 ||
        die "SQLite's amalgamation could not be made"
    emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$b/sqlite3.c" -o "$b/sqlite3.o"
    emar rcs "$out/lib/libsqlite3.a" "$b/sqlite3.o"
    cp "$b/sqlite3.h" "$sqlite_dir/src/sqlite3ext.h" "$out/include/" 2>/dev/null || cp "$b/sqlite3.h" "$out/include/"
    say "SQLite built"
}

build_sdl() {
    local b="$work/build/sdl"
    emcmake cmake -S "$sdl_dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$b.log" 2>&1 ||
        { tail -30 "$b.log" >&2; die "SDL2 does not configure"; }
    cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; die "SDL2 does not build"; }
    cmake --install "$b" >>"$b.log" 2>&1 || die "SDL2 does not install"
    say "SDL2 built"
}

start=$SECONDS
build_bullet
build_sqlite
build_sdl
say "built in $((SECONDS - start)) s into $out"
rm -rf "$work"
touch "$out/done"
echo "$out"
