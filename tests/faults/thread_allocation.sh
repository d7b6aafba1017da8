#!/usr/bin/env bash
# The threads beside the tool's own allocate nothing: with every
# allocation refused on any thread but the process's first (a preloaded
# library), the console on a long file (its lanes and the writer thread),
# tfo-query json (its lanes) and json --suggest (the writer thread) give
# the same bytes on both streams and the same status as without the
# refusal, and no allocation was refused.
#
#   thread_allocation.sh TOOL PEAK_RSS WRITE_FAULTS QUERY PYTHON MAKE_CASES
#                        REFUSAL
source "$(dirname "$0")/lib.sh"
query=$4
python=$5
make_cases=$6
refusal=$7
"$python" "$make_cases" 100000 > "$work/in"
head -n 2000 "$work/in" > "$work/short.in"
if [ "$(nproc)" -lt 3 ]; then
  echo "note: $(nproc) processors: few threads run beside the tool here"
fi

# The refusal works: a thread that asks for memory is refused it.
env LD_PRELOAD="$refusal" TFO_FAULT_ALLOC_LOG="$work/log" \
  TFO_FAULT_ALLOC_CHECK=1 true
if [ "$(cat "$work/log" 2> /dev/null)" != "allocation refused" ]; then
  echo "FAIL: the preloaded library refused no allocation on a thread"
  failed=1
fi

# check WHAT INPUT COMMAND...
check() {
  local what=$1 input=$2 status plain_status
  shift 2
  "$@" < "$input" > "$work/plain_out" 2> "$work/plain_err"
  plain_status=$?
  rm -f "$work/log"
  env LD_PRELOAD="$refusal" TFO_FAULT_ALLOC_LOG="$work/log" "$@" \
    < "$input" > "$work/out" 2> "$work/err"
  status=$?
  expect_status "$what" "$status" "$plain_status"
  expect_file "$what: standard output" "$work/out" "$work/plain_out"
  expect_file "$what: standard error" "$work/err" "$work/plain_err"
  if [ -s "$work/log" ]; then
    echo "FAIL: $what: $(wc -l < "$work/log") allocations on a thread"
    failed=1
  fi
  echo "$what: $(wc -c < "$work/out") bytes, status $status"
}
check "the console" "$work/in" "$tool"
check "tfo-query json" "$work/in" "$query" json
check "tfo-query json --suggest" "$work/short.in" "$query" json --suggest
finish
