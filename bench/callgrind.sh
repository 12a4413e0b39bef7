#!/usr/bin/env bash
# Instructions per fold of 1 + 2 (or of 1.5 * 2.25), counted by callgrind inside
# BuildBinaryOperation (the folder and everything it calls) and nowhere else.
# Two runs, of N and of 2N folds: their difference over N leaves out what
# happens only once (lazy binding of the host libraries' symbols, the first
# touch of the node array), so the figure is the same from run to run.
#
#   bench/callgrind.sh [build directory, default build/bench-x64] [N, default 1000] [real]
#
# Each run is:
#   valgrind --tool=callgrind --toggle-collect=BuildBinaryOperation \
#            --callgrind-out-file=OUT <build>/bin/fold_once N [real]
set -euo pipefail

build=${1:-build/bench-x64}
folds=${2:-1000}
kind=${3:-}
what="1 + 2"
[ "$kind" = real ] && what="1.5 * 2.25"
program=$build/bin/fold_once
if [ ! -x "$program" ]; then
  echo "callgrind.sh: $program not found (cmake --build $build --target fold_once)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions counted in BuildBinaryOperation over $1 folds.
instructions() {
  valgrind --tool=callgrind --toggle-collect=BuildBinaryOperation \
    --callgrind-out-file="$work/callgrind.$1" "$program" "$1" ${kind:+"$kind"} >/dev/null 2>"$work/log.$1"
  awk '/^summary:/ { print $2 }' "$work/callgrind.$1"
}

once=$(instructions "$folds")
twice=$(instructions $((2 * folds)))
echo "instructions in BuildBinaryOperation: $once over $folds folds, $twice over $((2 * folds))"
awk -v a="$once" -v b="$twice" -v n="$folds" \
  -v what="$what" 'BEGIN { printf "instructions per fold of %s: %.1f\n", what, (b - a) / n }'
