#!/usr/bin/env bash
# Builds everything and runs every test: a normal (release) build, a build under AddressSanitizer
# and UndefinedBehaviorSanitizer, and short bounded fuzzing runs of the .ibl reader, the
# scene-file loader, the session-script reader and the preferences store. Every build treats
# warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${LUMIVANE_FUZZ_SECONDS:-20}

echo "== normal build (release)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVANE_WERROR=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIVANE_SANITIZE=ON \
  -DLUMIVANE_BENCH=OFF -DLUMIVANE_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure

echo "== fuzzing the description-file reader, the scene-file loader, the session-script reader" \
  "and the preferences store for ${fuzz_seconds}s each"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMIVANE_SANITIZE=ON -DLUMIVANE_FUZZ=ON -DLUMIVANE_TESTS=OFF -DLUMIVANE_BENCH=OFF \
  -DLUMIVANE_WERROR=ON >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_ibl_reader fuzz_scene_file fuzz_session_script \
  fuzz_prefs_store
# Each target gets the words of its format (fuzz/*.dict), so that short runs get past the keys.
run_fuzzer() {  # NAME DICTIONARY MAX_LEN SEEDS...
  local name=$1 dict=$2 max_len=$3
  shift 3
  mkdir -p "build/fuzz/corpus-$name"
  "./build/fuzz/$name" -max_total_time="$fuzz_seconds" -max_len="$max_len" -dict="$dict" \
    "build/fuzz/corpus-$name" "$@" \
    2>"build/fuzz/$name.log" || { tail -50 "build/fuzz/$name.log"; exit 1; }
  echo "$name: $(tail -1 "build/fuzz/$name.log")"
}
run_fuzzer fuzz_ibl_reader fuzz/ibl_reader.dict 30000 fuzz/seeds
run_fuzzer fuzz_scene_file fuzz/scene_file.dict 30000 "examples/Demo Collection/Studio_Cards/cards"
run_fuzzer fuzz_session_script fuzz/session_script.dict 30000 fuzz/session_seeds
# Stores nested 20,000 levels deep in "format" and in "version": deep enough that a reader which
# copies or compares such a value member by member runs out of stack here. They are made, not
# kept as 40 KB of brackets; the fuzzer's inputs may grow to more than twice their size.
deep_seeds=build/fuzz/prefs-deep-seeds
mkdir -p "$deep_seeds"
nested=$(printf '%20000s' '' | tr ' ' '[')$(printf '%20000s' '' | tr ' ' ']')
printf '{"format": %s, "version": 1, "plugins": {}}' "$nested" >"$deep_seeds/deep-format.json"
printf '{"format": "headless-host preferences", "version": %s, "plugins": {}}' "$nested" \
  >"$deep_seeds/deep-version.json"
run_fuzzer fuzz_prefs_store fuzz/prefs_store.dict 100000 fuzz/prefs_seeds "$deep_seeds"
