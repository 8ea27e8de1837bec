#!/usr/bin/env bash
# Builds tidebite and runs every check: formatting (when clang-format is present),
# the `ci` preset (warnings are errors) with all unit and scenario tests, then the same
# tests under AddressSanitizer + UBSan (`asan` preset), then each fuzz target over its
# corpus plus a few seconds of fuzzing (`fuzz` preset, scripts/fuzz.sh --check).
#
#   ./test.sh                        everything
#   TIDEBITE_SKIP_ASAN=1 ./test.sh   skip the sanitizer build and run
#   TIDEBITE_SKIP_FUZZ=1 ./test.sh   skip the fuzz targets
#   TIDEBITE_FUZZ_SECONDS=N          seconds of fuzzing per target (default 8)
#   TIDEBITE_SKIP_WEB=1 ./test.sh    skip the web build (scripts/web/check.sh)
#
# Last, the web build (scripts/web/check.sh): the headless wasm build runs every scenario
# under node and must match the native binary's output byte for byte, and the page must
# draw the main menu in headless chromium.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

step="installing dependencies"
on_exit() {
    local rc=$?
    if ((rc != 0)); then
        echo "test.sh: FAILED while ${step} (exit ${rc})"
    fi
}
trap on_exit EXIT

jobs="$(nproc)"

bash scripts/deps.sh

step="checking formatting"
if command -v clang-format >/dev/null 2>&1; then
    dirs=()
    for d in engine game app tests bench; do
        [[ -d $d ]] && dirs+=("$d")
    done
    sources=()
    if ((${#dirs[@]} != 0)); then
        mapfile -d '' -t sources < <(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
    fi
    if ((${#sources[@]} != 0)); then
        clang-format --dry-run --Werror "${sources[@]}"
    fi
    echo "test.sh: formatting ok (${#sources[@]} files)"
    format_note="format checked"
else
    echo "test.sh: clang-format not installed, skipping the format check"
    format_note="format not checked"
fi

step="configuring preset ci"
cmake --preset ci
step="building preset ci"
cmake --build --preset ci -j"${jobs}"
step="running tests of preset ci"
ctest --preset ci -j"${jobs}"

if [[ ${TIDEBITE_SKIP_ASAN:-0} == 1 ]]; then
    asan_note="asan skipped (TIDEBITE_SKIP_ASAN=1)"
else
    step="configuring preset asan"
    cmake --preset asan
    step="building preset asan"
    cmake --build --preset asan -j"${jobs}"
    step="running tests of preset asan"
    ctest --preset asan -j"${jobs}"
    asan_note="asan tests passed"
fi

if [[ ${TIDEBITE_SKIP_FUZZ:-0} == 1 ]]; then
    fuzz_note="fuzz skipped (TIDEBITE_SKIP_FUZZ=1)"
else
    step="running the fuzz targets over their corpora and for a short time"
    bash scripts/fuzz.sh --check "${TIDEBITE_FUZZ_SECONDS:-8}"
    fuzz_note="fuzz targets passed"
fi

if [[ ${TIDEBITE_SKIP_WEB:-0} == 1 ]]; then
    web_note="web skipped (TIDEBITE_SKIP_WEB=1)"
else
    step="building the web build and comparing its scenario runs with the native ones"
    bash scripts/web/check.sh build/ci/tidebite
    web_note="web scenarios matched"
fi

step="finishing"
echo "test.sh: ALL PASSED (${format_note}; ci build and tests passed; ${asan_note}; ${fuzz_note}; ${web_note})"
