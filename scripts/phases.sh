# Sourced by ./test: runs its phases and keeps their wall-clock seconds, to
# print at the end where the time went.
#
# A row of orvanti_phase_rows: name, seconds, exit status, and 1 when its
# seconds count toward the total (a run that went side by side with others
# counts once, through the row of them all).
orvanti_phase_rows=()

orvanti_now() { date +%s.%N; }
orvanti_seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

# orvanti_phase NAME COMMAND [ARGS...]: runs the command in the foreground;
# returns its status.
orvanti_phase() {
  local name="$1"
  shift
  local start rc=0
  start="$(orvanti_now)"
  "$@" || rc=$?
  orvanti_phase_rows+=("$name"$'\t'"$(orvanti_seconds "$start" "$(orvanti_now)")"$'\t'"$rc"$'\t'1)
  return "$rc"
}

# orvanti_phase_parallel LOGDIR NAME COMMAND [NAME COMMAND ...] -- [ARGS...]:
# starts every COMMAND ARGS at once, each writing to a log of its own in
# LOGDIR, waits for all of them, then prints the logs one after the other in
# the order given and appends them to LOGDIR/all.log. Returns 1 when any
# failed.
orvanti_phase_parallel() {
  local dir="$1"
  shift
  local names=() commands=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    names+=("$1")
    commands+=("$2")
    shift 2
  done
  [ $# -gt 0 ] && shift
  local i pids=() files=() start
  start="$(orvanti_now)"
  for i in "${!names[@]}"; do
    files+=("$dir/$(printf '%s' "${names[$i]}" | tr -c 'A-Za-z0-9-' '_')")
    rm -f "${files[$i]}.result"
    (
      rc=0
      "${commands[$i]}" "$@" >"${files[$i]}.log" 2>&1 || rc=$?
      echo "$(orvanti_seconds "$start" "$(orvanti_now)") $rc" >"${files[$i]}.result"
      exit "$rc"
    ) &
    pids+=($!)
  done
  local status=0 seconds rc waited
  for i in "${!names[@]}"; do
    waited=0
    wait "${pids[$i]}" || waited=$?
    # A run whose subshell died before it wrote its result has no result:
    # that is a failure, never the result a previous run left.
    seconds="?" rc=""
    if [ -s "${files[$i]}.result" ]; then
      read -r seconds rc <"${files[$i]}.result"
    fi
    if [ -z "$rc" ]; then
      echo "== ${names[$i]}: its result is unknown (the run ended with status $waited before writing it)"
      rc=1
    elif [ "$rc" -eq 0 ] && [ "$waited" -ne 0 ]; then
      rc=$waited
    fi
    echo "== ${names[$i]} (exit $rc, $seconds s; log ${files[$i]}.log)"
    cat "${files[$i]}.log" 2>/dev/null || true
    cat "${files[$i]}.log" >>"$dir/all.log" 2>/dev/null || true
    [ "$rc" -eq 0 ] || status=1
    if [ "${#names[@]}" -eq 1 ]; then
      orvanti_phase_rows+=("${names[$i]}"$'\t'"$seconds"$'\t'"$rc"$'\t'1)
    else
      orvanti_phase_rows+=("  ${names[$i]}"$'\t'"$seconds"$'\t'"$rc"$'\t'0)
    fi
  done
  if [ "${#names[@]}" -gt 1 ]; then
    orvanti_phase_rows+=("the runs above, side by side"$'\t'"$(orvanti_seconds "$start" "$(orvanti_now)")"$'\t'"$status"$'\t'1)
  fi
  return "$status"
}

# The table of the phases run so far, and their total.
orvanti_phase_table() {
  local row name seconds rc counts total=0
  echo
  echo "Where the time went (seconds, wall clock):"
  printf '%-44s %9s  %s\n' phase seconds exit
  for row in "${orvanti_phase_rows[@]}"; do
    IFS=$'\t' read -r name seconds rc counts <<<"$row"
    printf '%-44s %9s  %s\n' "$name" "$seconds" "$rc"
    if [ "$counts" = 1 ]; then
      total="$(awk -v a="$total" -v b="$seconds" 'BEGIN { printf "%.1f", a + b }')"
    fi
  done
  printf '%-44s %9s\n' total "$total"
}

# The closing summary, from LOG (the ctest runs' output) and the test
# programs' own output in the files that follow it (each tree's
# Testing/Temporary/LastTest.log, copied after its run):
#   "ctest entries: N passed, N failed" from ctest's summaries ("100% tests
#   passed, 0 tests failed out of 66"), added up;
#   "fuzz: <target> <executions> executions ..." from libFuzzer's final stats;
#   "cases: N passed, N failed, N skipped": GoogleTest's cases ("[  PASSED  ]
#   3 tests.", "[  FAILED  ] 1 test, listed below:", "[  SKIPPED ] 2 tests,
#   listed below:") and QtTest's functions ("Totals: 5 passed, 0 failed,
#   1 skipped"), added up over every program that ran, the last line.
orvanti_test_count() {
  local log="$1"
  shift
  awk '/tests passed, [0-9]+ tests? failed out of [0-9]+/ {
         for (i = 1; i <= NF; i++) { if ($i == "failed") f += $(i - 2); if ($i == "of") n += $(i + 1) }
       }
       END { printf "ctest entries: %d passed, %d failed\n", n - f, f }' "$log"
  [ $# -gt 0 ] || return 0
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^stat::number_of_executed_units:/ { printf "fuzz: %s %s executions\n", name, $2 }' "$@"
  awk '/^\[  PASSED  \] [0-9]+ tests?\./ { p += $4 }
       /^\[  FAILED  \] [0-9]+ tests?, listed below:/ { f += $4 }
       /^\[  SKIPPED \] [0-9]+ tests?, listed below:/ { s += $4 }
       /^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/ { p += $2; f += $4; s += $6 }
       END { printf "cases: %d passed, %d failed, %d skipped\n", p, f, s }' "$@"
}
