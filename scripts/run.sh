#!/usr/bin/env bash
# Builds ZORIX and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh libcups2-dev
cmake -S . -B build/run -DZORIX_TESTS=OFF >/dev/null
cmake --build build/run --target zorix -j"$(nproc)" >/dev/null
exec build/run/zorix
