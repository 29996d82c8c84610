#!/usr/bin/env bash
# Builds and runs every test twice: in a Release build, then in an AddressSanitizer +
# UndefinedBehaviorSanitizer build. The benchmarks are built in Release but not run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
(cd build/release && ctest --output-on-failure -j "$jobs")

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUTRESK_SANITIZE=ON -DKUTRESK_BUILD_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
(cd build/sanitize \
    && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
       UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       ctest --output-on-failure -j "$jobs")
