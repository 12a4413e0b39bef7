#!/usr/bin/env bash
# Runs every test program of a build under valgrind's memcheck: any error, or a
# definite or indirect leak, fails. Usage: tests/valgrind.sh BUILD_DIR
# valgrind does not emulate the floating-point exception flags, so the tests
# that need them see QOR_UNDER_VALGRIND and skip, saying so.
set -uo pipefail
build=${1:?build directory}
export QOR_UNDER_VALGRIND=1
passed=0
failed=0
for program in "$build"/bin/test_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  # The five-million-node build measures the heap, which memcheck replaces;
  # it runs natively and under the sanitizers.
  filter=()
  [ "$name" = test_scale ] && filter=(--gtest_filter=-Scale.FiveMillion*)
  log=$(mktemp)
  if valgrind --quiet --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect \
       --errors-for-leak-kinds=definite,indirect --track-origins=yes \
       "$program" --gtest_brief=1 "${filter[@]}" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "valgrind: $name clean"
  else
    failed=$((failed + 1))
    echo "valgrind: $name FAILED"
    tail -n 60 "$log"
  fi
  rm -f "$log"
done
echo "valgrind: ${passed} passed, ${failed} failed"
[ "$failed" = 0 ] && [ "$passed" -gt 0 ]
