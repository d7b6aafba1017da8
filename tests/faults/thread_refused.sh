#!/usr/bin/env bash
# Where the system refuses the writer thread (the preloaded library's
# pthread_create fails with EAGAIN, as past `ulimit -v` or `ulimit -u`), the
# tool and tfo-query json write on their own thread, and tfo-query json
# decides and writes every batch there too: the same
# bytes and the
# same status as a run that never starts the thread (one processor), on
# inputs whose output passes through several full buffers, and the same
# report where a write to standard output fails.
#
#   thread_refused.sh TOOL PEAK_RSS WRITE_FAULTS REFUSAL_LIBRARY QUERY
#                     THREADED MAKE_CASES
source "$(dirname "$0")/lib.sh"
refusal=$4
query=$5
threaded=$6
make_cases=$7
# Sanitizer runtimes want to come first among the loaded libraries.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

# About 9 MB of tables, and 20,000 lines as people type them (about 24 MB
# of JSON).
yes 'FR_AMR 12 HR_AMR 10' | head -n 20000 > "$work/accepted.in"
python3 "$make_cases" 20000 --varied > "$work/varied.in"

# check WHAT INPUT FAIL_AT THREADS COMMAND...: COMMAND on INPUT, once
# refused its THREADS threads and once on one processor; with FAIL_AT above
# 0 the write to standard output of that number fails (the write fault
# library).
check() {
  local what=$1 input=$2 fail_at=$3 threads=$4 status plain_status refusals
  local expected
  shift 4
  rm -f "$work/log"
  env LD_PRELOAD="$write_faults:$refusal" TFO_FAULT_WRITE_FAIL="$fail_at" \
    TFO_FAULT_THREAD_LOG="$work/log" "$@" \
    < "$input" > "$work/out" 2> "$work/err"
  status=$?
  env LD_PRELOAD="$write_faults" TFO_FAULT_WRITE_FAIL="$fail_at" \
    taskset -c 0 "$@" < "$input" > "$work/plain_out" 2> "$work/plain_err"
  plain_status=$?
  expected=$([ "$fail_at" = 0 ] && echo 0 || echo 1)
  expect_status "$what" "$status" "$expected"
  expect_status "$what, on one processor" "$plain_status" "$expected"
  expect_file "$what: standard output" "$work/out" "$work/plain_out"
  expect_file "$what: standard error" "$work/err" "$work/plain_err"
  echo "$what: $(wc -c < "$work/out") bytes, status $status"
  # The builds with threads asked for each once and never again.
  refusals=$(cat "$work/log" 2> /dev/null | wc -l)
  if [ "$refusals" != "$([ "$threaded" = 1 ] && echo "$threads" || echo 0)" ]; then
    echo "FAIL: $what: $refusals refused threads (threaded build: $threaded)"
    failed=1
  fi
}

# The tool asks for its writer; tfo-query json for the first lane that
# decides and writes its batches and, with none, its writer.
processors=$(nproc)
query_threads=$((processors >= 2 ? 2 : 0))
check "tfo, accepted lines" "$work/accepted.in" 0 1 "$tool"
check "tfo, varied lines" "$work/varied.in" 0 1 "$tool"
check "tfo-query json, accepted lines" "$work/accepted.in" 0 "$query_threads" "$query" json
check "tfo-query json, varied lines" "$work/varied.in" 0 "$query_threads" "$query" json
check "tfo, the third write fails" "$work/accepted.in" 3 1 "$tool"
check "tfo-query json, the third write fails" "$work/varied.in" 3 "$query_threads" "$query" json
finish
