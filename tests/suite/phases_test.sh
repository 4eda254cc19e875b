#!/usr/bin/env bash
# The suite's own bookkeeping (scripts/phases.sh), fed made-up runs: the
# closing count of cases, skipped ones included, and runs whose result is
# unknown. Exits 1 naming each check that failed.
set -uo pipefail
source "$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() { # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAILED %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  else
    printf 'ok %s\n' "$1"
  fi
}

# What two ctest runs and their programs printed: a shard with a skipped
# case, a failed case, a QtTest program with a skipped function, a fuzz
# target's final stats.
cat >"$work/all.log" <<'LOG'
100% tests passed, 0 tests failed out of 3
67% tests passed, 1 tests failed out of 3
LOG
cat >"$work/main.LastTest.log" <<'LOG'
1/3 Test: study_test.shard0
[==========] 12 tests from 3 test suites ran. (40 ms total)
[  PASSED  ] 10 tests.
[  SKIPPED ] 2 tests, listed below:
[  SKIPPED ] Devices.NoSecondInput
[  SKIPPED ] Devices.NoThirdInput
2/3 Test: menus_test
Totals: 21 passed, 0 failed, 1 skipped, 0 blacklisted, 3120ms
3/3 Test: session_test.shard1
[  PASSED  ] 4 tests.
[  FAILED  ] 1 test, listed below:
[  FAILED  ] SessionTest.Something
LOG
cat >"$work/fuzz.LastTest.log" <<'LOG'
1/1 Test: fuzz_reviewfiles
stat::number_of_executed_units: 100000
stat::average_exec_per_sec:     4421
LOG
summary="$(orvanti_test_count "$work/all.log" "$work/main.LastTest.log" "$work/fuzz.LastTest.log")"
check "ctest entries" "ctest entries: 5 passed, 1 failed" "$(sed -n 1p <<<"$summary")"
check "fuzz executions" "fuzz: fuzz_reviewfiles 100000 executions" "$(sed -n 2p <<<"$summary")"
check "cases, skipped ones counted, as the last line" "cases: 35 passed, 1 failed, 3 skipped" "$(tail -1 <<<"$summary")"

# Runs side by side: one passes, one fails, one dies before it can write
# its result, beside a result that a previous run left.
passes() { echo passing; }
fails() { return 3; }
dies() { kill -9 "$BASHPID"; }
mkdir -p "$work/runs"
echo "1.0 0" >"$work/runs/dies.result"
orvanti_phase_rows=()
orvanti_phase_parallel "$work/runs" passes passes fails fails dies dies -- >"$work/out" 2>&1
check "a failed or unknown run fails the phase" 1 "$?"
exits=""
for row in "${orvanti_phase_rows[@]}"; do
  IFS=$'\t' read -r name _ rc _ <<<"$row"
  exits+="${name// /}=$rc "
done
check "each run's exit" "passes=0 fails=3 dies=1 therunsabove,sidebyside=1 " "$exits"
grep -q "dies: its result is unknown" "$work/out"
check "the unknown result is said" 0 "$?"

orvanti_phase_rows=()
orvanti_phase_parallel "$work/runs" passes passes -- >/dev/null 2>&1
check "a run that passes passes" 0 "$?"

[ "$failures" -eq 0 ]
