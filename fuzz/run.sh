#!/usr/bin/env bash
# Runs each fuzz target over a scratch copy of its committed seed corpus for a
# fixed number of runs; any finding fails. Usage: fuzz/run.sh BUILD_DIR [RUNS]
set -uo pipefail
build=${1:?build directory}
runs=${2:-100000}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
for target in api pool; do
  mkdir -p "$scratch/$target"
  cp "$here/corpus/$target"/* "$scratch/$target/"
  echo "=== fuzz_$target: $runs runs ==="
  "$build/bin/fuzz_$target" -runs="$runs" -max_len=4096 -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch/$target" >"$scratch/$target.log" 2>&1
  status=$?
  grep -E '^(#[0-9]+ +DONE|Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$scratch/$target.log"
  if [ "$status" != 0 ]; then
    tail -n 40 "$scratch/$target.log"
    for artifact in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
      [ -e "$artifact" ] && { echo "reproducer (base64) $artifact:"; base64 -w0 "$artifact"; echo; }
    done
    failed=1
  fi
done
exit $failed
