#!/usr/bin/env bash
# Builds ZORIX and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh libvterm-dev libcups2-dev cups libbenchmark-dev clang man-db groff-base
jobs=$(nproc)

cmake -S . -B build/test -DZORIX_TESTS=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"
