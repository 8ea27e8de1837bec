#!/usr/bin/env bash
# The web build's checks (test.sh runs them after the native ones): installs the
# toolchain, builds the third-party libraries for wasm (once; cached), builds the
# `web` preset and runs every scenario file through the headless wasm build under
# node and through the native binary, comparing log, standard output, standard error
# and exit status byte for byte (scripts/compare_logs.sh), and replays what the native
# build recorded of each tests/replays/ script, with its hashes; then the page in Debian's
# chromium, headless, driven by playwright-core from the npm registry (tests/web/).
#
#   scripts/web/check.sh NATIVE_BINARY
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
native=${1:?usage: scripts/web/check.sh NATIVE_BINARY}
jobs="$(nproc)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

step() { printf 'web/check.sh: %s (%d s)\n' "$1" "$SECONDS"; }
bash scripts/web/deps.sh --browser
step "third-party libraries"
bash scripts/web/third-party.sh >/dev/null
step "configuring preset web"
cmake --preset web >/dev/null
step "building preset web"
cmake --build --preset web -j"${jobs}"
step "running every scenario under node and natively"
scripts/compare_logs.sh "$native" build/web/tidebite-node >build/web/scenarios.txt || {
    grep '^differs' build/web/scenarios.txt
    tail -1 build/web/scenarios.txt
    exit 1
}
step "$(tail -1 build/web/scenarios.txt)"
step "replaying under node what the native build recorded"
for script in tests/replays/*.scn; do
    name=$(basename "$script" .scn)
    "$native" --headless --scene "${name%%_*}" --data-dir "build/web/replay-data" --fresh-data \
        --record "build/web/$name.replay" "$script" >/dev/null
    build/web/tidebite-node --headless --replay "build/web/$name.replay" || {
        echo "web/check.sh: $name does not replay under node with the hashes the native build recorded"
        exit 1
    }
done
step "browser tests (tests/web, chromium headless)"
if [[ ! -d tests/web/node_modules/playwright-core ]] ||
    [[ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]]; then
    npm ci --prefix tests/web --no-audit --no-fund
fi
TIDEBITE_NATIVE="$native" TIDEBITE_WEB_SITE=build/web/site node --test tests/web/
step "web checks passed"
