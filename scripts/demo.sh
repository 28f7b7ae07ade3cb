#!/usr/bin/env bash
# Builds the headless host and runs the main job: applies a bundled demo set (a sun and two
# lights) for the standard renderer to a new scene and prints the scene. Extra arguments go
# to the apply, for example --json, --useSpheres or --out scene.c4d.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target headless-host >/dev/null
./build/release/headless-host apply "examples/Demo Collection/Glacier_Lights" "$@"
