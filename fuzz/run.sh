#!/usr/bin/env bash
# Runs every fuzz target for N seconds, all at once, each on a copy of its seed corpus.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
# Prints one line per target (executions, corpus size) and fails when any target crashed,
# leaked or reported. A failing input is kept as BUILD_DIR/fuzz-findings/<target>-*.
set -euo pipefail

build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-30}
shift $(($# < 2 ? $# : 2))
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$here"/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

for target in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$target" ] || { echo "missing $build/fuzz/fuzz_$target (build with -DZORIX_FUZZ=ON)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/fuzz-findings"
mkdir -p "$findings"

pids=()
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  mkdir -p "$work/$target"
  cp "$here/corpus/$target"/* "$work/$target"/ 2>/dev/null || true
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$binary" "$work/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    >"$work/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log="$work/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(find "$work/$target" -type f | wc -l)
  if [ "$status" -eq 0 ] && ! grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:' "$log"; then
    printf '%-16s ok      %4ss  %10s executions  corpus %s\n' "$target" "$seconds" "${runs:-?}" "$corpus"
  else
    printf '%-16s FAILED  (status %s) log follows\n' "$target" "$status"
    tail -n 40 "$log" | sed 's/^/  | /'
    failed=1
  fi
done
exit "$failed"
