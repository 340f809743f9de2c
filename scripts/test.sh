#!/usr/bin/env bash
# Builds ZORIX and runs every test: short fuzz runs, the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the whole suite as released.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh libgtest-dev libgmock-dev libvterm-dev libcups2-dev cups libbenchmark-dev clang-16 \
  libclang-rt-16-dev man-db groff-base libcairo2-dev \
  poppler-utils mupdf-tools ghostscript dpkg-dev lintian
jobs=$(nproc)

if [ -x fuzz/run.sh ]; then
  echo "== Fuzz targets, 30 seconds each"
  CC=clang-16 CXX=clang++-16 cmake -S . -B build/fuzz -DZORIX_FUZZ=ON -DZORIX_TESTS=OFF >/dev/null
  cmake --build build/fuzz -j"$jobs" >/dev/null
  fuzz/run.sh build/fuzz 30
fi

echo "== Tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -DZORIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/sanitize -j"$jobs" >/dev/null
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

echo "== Tests"
cmake -S . -B build/test >/dev/null
cmake --build build/test -j"$jobs" >/dev/null
ctest --test-dir build/test --output-on-failure -j"$jobs"
