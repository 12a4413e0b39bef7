#!/usr/bin/env bash
# The folding gate: the same REAL operand pairs of every class folded through
# every binary and unary operator and the constant-list REAL step on each
# target (fold_gate, PAIRS pairs of 20 folds each), and both fuzz targets'
# corpora replayed with their output kept (fuzz/replay.sh with
# QOR_REPLAY_KEEP: the api target's dumps, the pool target's answers), and,
# where the first build has run its suite, the power's hard set
# (tests/fp/power_reference.bin) through each target's power_accuracy. Every
# target's files are compared byte for byte with the first target's; a
# difference fails, printing the first differing case of each side.
# Usage: tests/gate/run.sh OUT_DIR CORPORA BUILD_DIR...
#   (e.g. build/gate fuzz/corpus build/x64 build/i686 build/windows)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "${1:?output directory}"
out=$(cd "$1" && pwd)
corpora=${2:?corpora directory}
shift 2
# 60,000 pairs: 1,200,000 folds a target.
pairs=${QOR_GATE_PAIRS:-60000}
failed=0
names=()

# The first line that differs between two files, with the line before it
# for a replay's input name: "<file>:<line>: <text>" for each side.
first_difference() {
  local line
  if [[ $1 == *.powers ]]; then # 8 bytes a power, 32 a pair of the hard set
    local index
    index=$((($(cmp "$1" "$2" | sed -n 's/.* byte \([0-9]*\),.*/\1/p') - 1) / 8))
    echo "  pair $index of the hard set, base and exponent:" \
      "$(od -An -tx8 -j $((index * 32)) -N16 "$out/power_reference.bin")"
    for file in "$1" "$2"; do
      echo "  $(basename "$file"): $(od -An -tx8 -j $((index * 8)) -N8 "$file")"
    done
    return
  fi
  line=$(cmp "$1" "$2" 2>/dev/null | sed -n 's/.* line \([0-9]*\)$/\1/p')
  if [ -z "$line" ]; then # one file is a prefix of the other
    line=$(($(wc -l <"$1") < $(wc -l <"$2") ? $(wc -l <"$1") + 1 : $(wc -l <"$2") + 1))
  fi
  for file in "$1" "$2"; do
    echo "  $(basename "$file"):$line: $(sed -n "${line}p" "$file")"
    if [[ $file == *.out ]]; then
      echo "    in input $(head -n "$line" "$file" | grep '^== ' | tail -n 1 | cut -c4-)"
    else
      echo "    of pair $(head -n "$line" "$file" | grep ' = ' | tail -n 1)"
    fi
  done
}

for build in "${@:?build directory}"; do
  build=$(cd "$build" && pwd)
  name=$(basename "$build")
  names+=("$name")
  program=$build/bin/fold_gate
  runner=()
  if [ -e "$program.exe" ]; then
    program=$program.exe
    runner=("$root/cmake/wine-run.sh")
  fi
  began=$(date +%s.%N)
  if ! (cd "$out" && "${runner[@]}" "$program" "$pairs" "$name.folds") 2>"$out/$name.log"; then
    echo "$name: fold_gate FAILED"
    cat "$out/$name.log"
    failed=1
  fi
  ended=$(date +%s.%N)
  echo "$name: $(tr -d '\r' <"$out/$name.log" | tail -n 1 | sed 's/^fold_gate: //')" \
    "in $(awk "BEGIN { printf \"%.2f\", $ended - $began }") s"
  rm -f "$out/$name".{api,pool}.out
  QOR_REPLAY_KEEP=$out bash "$root/fuzz/replay.sh" "$corpora" "$build" || failed=1
done

kinds=(folds api.out pool.out)
hard_set=$1/tests/fp/power_reference.bin
if [ -f "$hard_set" ]; then
  kinds+=(powers)
  ln -sf "$(cd "$(dirname "$hard_set")" && pwd)/power_reference.bin" "$out/power_reference.bin"
  for build in "$@"; do
    build=$(cd "$build" && pwd)
    name=$(basename "$build")
    program=$build/bin/power_accuracy
    runner=()
    if [ -e "$program.exe" ]; then
      program=$program.exe
      runner=("$root/cmake/wine-run.sh")
    fi
    (cd "$out" && "${runner[@]}" "$program" power_reference.bin "$name.powers") \
      >"$out/$name.powers.log" 2>&1 || failed=1
    echo "$name: $(tr -d '\r' <"$out/$name.powers.log" | tail -n 1)"
  done
fi

reference=${names[0]}
for name in "${names[@]:1}"; do
  for kind in "${kinds[@]}"; do
    if cmp -s "$out/$reference.$kind" "$out/$name.$kind"; then
      echo "$name.$kind: the same as $reference ($(wc -c <"$out/$name.$kind") bytes)"
    else
      echo "$name.$kind DIFFERS from $reference.$kind; the first differing case:"
      first_difference "$out/$reference.$kind" "$out/$name.$kind"
      failed=1
    fi
  done
done
exit $failed
