#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, headless:
#  1. the whole program, windows included, again under AddressSanitizer and
#     UndefinedBehaviorSanitizer (clang) with leak detection on, each fuzz target run for a few
#     seconds; tools/lsan.supp names the few leaks of system libraries it forgives;
#  2. the whole program with g++.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The sanitizers' settings hold for the build too: the build runs the automation library's
# registration and lists every test program's tests, and both must come out clean.
(
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTESSARINE_WITH_GUI=ON -DTESSARINE_SANITIZE=ON -DTESSARINE_FUZZ=ON -DTESSARINE_BENCH=OFF >/dev/null
  cmake --build build-san -j "$jobs"
  ctest --test-dir build-san --output-on-failure -j "$jobs"
)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
