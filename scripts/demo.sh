#!/usr/bin/env bash
# Builds the headless host and runs the main job on the bundled example set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target headless-host >/dev/null
./build/release/headless-host read "examples/Demo Collection/Harbour_Dawn" "$@"
