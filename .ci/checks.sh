# shellcheck shell=bash
# What CI's steps check after a test run; sourced by .ci/run and .ci/arm64.

# The labels of every test folder (one per folder of tests/, and every one in
# .ci/test-labels), less the named ones.
expected_labels() {  # [label to leave out...]
  local skip=" $* "
  {
    grep -v '^#' .ci/test-labels
    for d in tests/*/; do
      d=${d%/}
      # support is the tests' shared code; web holds the browser tests, which
      # run under node and are checked on their own.
      case "${d##*/}" in support | web) ;; *) echo "${d##*/}" ;; esac
    done
  } | sed '/^$/d' | sort -u | while read -r label; do
    [[ $skip == *" $label "* ]] || echo "$label"
  done
}

# ctest's log: at least one test ran, and each named label ran at least one.
check_ran() {  # log label...
  local log=$1
  shift
  local total
  total=$(sed -n 's/.*tests passed, [0-9]* tests\{0,1\} failed out of \([0-9]*\)$/\1/p' "$log" | tail -1)
  if [ -z "$total" ] || [ "$total" -eq 0 ]; then
    echo "check: $log shows no test run" >&2
    return 1
  fi
  local missing=()
  for label in "$@"; do
    grep -Eq "^$label +=.*\(([1-9][0-9]*) tests?\)$" "$log" || missing+=("$label")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "check: no test ran under the label(s): ${missing[*]}" >&2
    return 1
  fi
  echo "check: $total tests ran, under ${#@} label(s)"
}

# The notes the test support writes for each run of the game (NUMTRAIL_RUN_LOG):
# under each named label some test started the command (not the native
# binary) and it did not fail to start.
check_started() {  # notes command label...
  local notes=$1 command=$2
  shift 2
  if [ ! -s "$notes" ]; then
    echo "check: no test started $command ($notes is empty)" >&2
    return 1
  fi
  local missing=() label n total=0
  for label in "$@"; do
    n=$(awk -v p="test_$label" -v c="$command" '$1 == p && $3 == c && $4 != "exit=127" { print $2 }' "$notes" | sort -u | wc -l)
    [ "$n" -gt 0 ] || missing+=("$label")
    total=$((total + n))
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "check: no test under the label(s) ${missing[*]} started $command" >&2
    return 1
  fi
  echo "check: $total tests started $command, under ${#@} label(s)"
}

# node's test runner: some tests passed; none failed, was cancelled (a file
# that crashed or timed out) or was skipped (a browser missing).
browser_tests_ran() {  # log
  local pass fail cancelled skipped todo
  pass=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$1" | tail -1)
  fail=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$1" | tail -1)
  cancelled=$(sed -n 's/^# cancelled \([0-9]*\)$/\1/p' "$1" | tail -1)
  skipped=$(sed -n 's/^# skipped \([0-9]*\)$/\1/p' "$1" | tail -1)
  todo=$(sed -n 's/^# todo \([0-9]*\)$/\1/p' "$1" | tail -1)
  if [ -z "$pass" ] || [ "$pass" -eq 0 ] || [ "${fail:-1}" -ne 0 ] || [ "${cancelled:-0}" -ne 0 ]; then
    echo "check: $1 shows no browser test passing, or a failure (pass ${pass:-?}, fail ${fail:-?}, cancelled ${cancelled:-?})" >&2
    return 1
  fi
  if [ "${skipped:-0}" -ne 0 ] || [ "${todo:-0}" -ne 0 ]; then
    echo "check: $1 shows $skipped skipped and $todo todo browser tests; every browser must run" >&2
    grep -E '# (SKIP|TODO)' "$1" >&2 || true
    return 1
  fi
  echo "check: $pass browser tests passed"
}
