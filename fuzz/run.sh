#!/usr/bin/env bash
# Runs each fuzz target over a copy of its committed seed corpus for a fixed
# number of runs; any finding fails. The copies grow by what the fuzzer finds:
# given GROWN, they are kept in GROWN/api and GROWN/pool (for fuzz/replay.sh
# on the other targets), otherwise thrown away.
# Usage: fuzz/run.sh BUILD_DIR [RUNS [GROWN]]
set -uo pipefail
build=${1:?build directory}
runs=${2:-100000}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
grown=${3:-$scratch}
failed=0
for target in api pool; do
  rm -rf "${grown:?}/$target"
  mkdir -p "$grown/$target"
  cp "$here/corpus/$target"/* "$grown/$target/"
  echo "=== fuzz_$target: $runs runs ==="
  "$build/bin/fuzz_$target" -runs="$runs" -max_len=4096 -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$scratch/" "$grown/$target" >"$scratch/$target.log" 2>&1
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
