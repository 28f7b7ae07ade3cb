#!/usr/bin/env bash
# Builds the headless host with the plug-in and plays the bundled session: the manager opened
# for the first time, the demo collection added, filtered, a set picked and applied to a new
# scene; prints the window and the scene. Another session script may be given instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target headless-host >/dev/null
# A data folder of the demo's own: the person's stored preferences stay as they are, and
# every demo starts as a first start.
data_home=$(mktemp -d)
trap 'rm -rf "$data_home"' EXIT
XDG_DATA_HOME="$data_home" ./build/release/headless-host session "${1:-examples/demo.session}"
