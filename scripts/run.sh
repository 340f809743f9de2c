#!/usr/bin/env bash
# Builds ZORIX (without its tests) and starts it in this terminal. Without a printer at
# /dev/lp0 and without ZORIX_LPT1, the labels go to zorix-labels.pdf in this folder.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
scripts/deps.sh libcups2-dev libcairo2-dev

build=build/run
log=$(mktemp)
started=$(mktemp)
trap 'rm -f "$log" "$started"' EXIT
echo "Building ZORIX in $build ..."
if ! { cmake -S . -B "$build" -DZORIX_TESTS=OFF -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
  # The compiler's errors, or everything when there are none to show.
  grep -E -A3 'error|Error' "$log" >&2 || cat "$log" >&2
  echo "The build failed." >&2
  exit 1
fi

labels=
if [ -z "${ZORIX_LPT1:-}" ] && ! { [ -c /dev/lp0 ] && [ -w /dev/lp0 ]; }; then
  labels="$here/zorix-labels.pdf"
  export ZORIX_LPT1="pdf:$labels"
fi
touch "$started"
status=0
"$build/zorix" || status=$?
if [ -n "$labels" ] && [ "$labels" -nt "$started" ]; then
  echo "No printer at /dev/lp0: the labels went to $labels (open it with xdg-open)."
fi
exit "$status"
