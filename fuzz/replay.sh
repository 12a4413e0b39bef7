#!/usr/bin/env bash
# Replays corpora with the replay programs of one or more builds: each corpus
# in one process, its inputs in name order, so that every input meets the
# floating-point state the library left after the previous ones. A Windows
# build's programs run under wine. Any crash, trap or broken invariant fails,
# naming the input and printing it in base64.
# Usage: fuzz/replay.sh CORPORA BUILD_DIR...   (CORPORA holds api/ and pool/:
# fuzz/corpus, or what fuzz/run.sh grew)
# With QOR_REPLAY_KEEP set to a directory, what each program prints (the api
# target's dumps, the pool target's answers, each input's part headed by its
# name) is kept there as <build>.<target>.out, for tests/gate/run.sh to
# compare between the targets.
set -uo pipefail
corpora=$(cd "${1:?corpora directory}" && pwd)
shift
root=$(cd "$(dirname "$0")/.." && pwd)
failed=0
for build in "${@:?build directory}"; do
  build=$(cd "$build" && pwd)
  for target in api pool; do
    program=$build/bin/fuzz_${target}_replay
    runner=()
    if [ -e "$program.exe" ]; then
      program=$program.exe
      runner=("$root/cmake/wine-run.sh")
    fi
    kept=()
    if [ -n "${QOR_REPLAY_KEEP:-}" ]; then
      kept=(env "QOR_FUZZ_OUTPUT=$(cd "$QOR_REPLAY_KEEP" && pwd)/$(basename "$build").$target.out")
    fi
    log=$(mktemp)
    # Relative names: wine's programs see the working directory, not Unix paths.
    if (cd "$corpora" && "${kept[@]}" "${runner[@]}" "$program" "$target") >"$log" 2>&1; then
      echo "$(basename "$build"): fuzz_${target}_replay: $(tail -n 1 "$log" | tr -d '\r')"
    else
      status=$?
      echo "$(basename "$build"): fuzz_${target}_replay FAILED (status $status)"
      grep -v '^replaying ' "$log" | tail -n 20
      input=$(grep '^replaying ' "$log" | tail -n 1 | cut -d' ' -f2- | tr -d '\r' | tr '\\' /)
      if [ -n "$input" ] && [ -f "$corpora/$input" ]; then
        echo "while replaying $input (base64):"
        base64 -w0 "$corpora/$input"
        echo
      fi
      failed=1
    fi
    rm -f "$log"
  done
done
exit $failed
