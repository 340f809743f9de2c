#!/usr/bin/env bash
# Builds ZORIX (without its tests) and starts it in this terminal. Without a printer at
# /dev/lp0 and without ZORIX_LPT1, the labels go to a new zorix-labels.pdf in this folder.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
scripts/deps.sh libcups2-dev libcairo2-dev

build=build/run
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "Building ZORIX in $build ..."
if ! { cmake -S . -B "$build" -DZORIX_TESTS=OFF -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
  # The compiler's errors, or everything when there are none to show.
  grep -E -A3 'error|Error' "$log" >&2 || cat "$log" >&2
  echo "The build failed." >&2
  exit 1
fi

# Without a printer, each run draws its labels into a PDF of its own: zorix-labels.pdf,
# then zorix-labels-2.pdf, -3 and so on, so that no earlier run's labels are replaced.
if [ -z "${ZORIX_LPT1:-}" ] && ! { [ -c /dev/lp0 ] && [ -w /dev/lp0 ]; }; then
  labels="$here/zorix-labels.pdf"
  number=2
  while [ -e "$labels" ]; do
    labels="$here/zorix-labels-$number.pdf"
    number=$((number + 1))
  done
  export ZORIX_LPT1="pdf:$labels"
  echo "No printer at /dev/lp0: the labels go to $labels (open it with xdg-open)."
fi
rm -f "$log"
exec "$build/zorix"
