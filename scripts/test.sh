#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short bounded fuzzing run of the .ibl reader.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${LUMIVANE_FUZZ_SECONDS:-30}

echo "== normal build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIVANE_SANITIZE=ON \
  -DLUMIVANE_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure

echo "== fuzzing the .ibl reader for ${fuzz_seconds}s"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMIVANE_SANITIZE=ON -DLUMIVANE_FUZZ=ON -DLUMIVANE_TESTS=OFF -DLUMIVANE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_ibl_reader
mkdir -p build/fuzz/corpus
./build/fuzz/fuzz_ibl_reader -max_total_time="$fuzz_seconds" -max_len=30000 \
  build/fuzz/corpus fuzz/seeds 2>build/fuzz/fuzz.log || { tail -50 build/fuzz/fuzz.log; exit 1; }
tail -1 build/fuzz/fuzz.log
