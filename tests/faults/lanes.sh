#!/usr/bin/env bash
# A long file decided on lane threads, each writing its part in turn, and
# the same file on one processor (taskset), where the tool decides and
# writes on its own thread: the same bytes on both streams, the same
# status, the same writes (the K-th write to standard output failing), and
# standard input left where the one-thread tool leaves it after an exit.
# The input: 100,000 lines, 2 in 100 of them rejected, with help texts,
# lines of several pieces and the first comment (which turns the echo on)
# in the middle.
#
#   lanes.sh TOOL PEAK_RSS WRITE_FAULTS PYTHON MAKE_CASES
source "$(dirname "$0")/lib.sh"
# Sanitizer runtimes want to come first among the loaded libraries.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
python=$4
make_cases=$5
"$python" "$make_cases" 100000 --accepted-only > "$work/first"
"$python" "$make_cases" 100000 | grep -v '^;' > "$work/second"
middle() {
  repeat 300 printf 'h\n'
  printf '%0600d\n' 0
  printf '%0254d; the echo is on from here\r\n' 0
  printf '; a remark\n'
}
{ head -n 50000 "$work/first"; middle; cat "$work/second"; } > "$work/in"
{ head -n 50000 "$work/first"; middle; printf 'e\n'; cat "$work/second"; } \
  > "$work/exit.in"
if [ "$(nproc)" -lt 3 ]; then
  echo "note: $(nproc) processors: the tool decides on its own thread here"
fi

# check WHAT INPUT FAIL_AT: the tool on INPUT, on lanes and on one
# processor, with the FAIL_AT-th write to standard output failing (0: none).
# Standard input is left where the one-thread tool leaves it, for whoever
# reads it next.
check() {
  local what=$1 input=$2 fail_at=$3 status plain_status
  {
    env LD_PRELOAD="$write_faults" TFO_FAULT_WRITE_FAIL="$fail_at" \
      "$tool" > "$work/out" 2> "$work/err"
    echo $? > "$work/status"
    cat > "$work/rest"
  } < "$input"
  status=$(cat "$work/status")
  {
    env LD_PRELOAD="$write_faults" TFO_FAULT_WRITE_FAIL="$fail_at" \
      taskset -c 0 "$tool" > "$work/plain_out" 2> "$work/plain_err"
    echo $? > "$work/status"
    cat > "$work/plain_rest"
  } < "$input"
  plain_status=$(cat "$work/status")
  expect_file "$what: the input left" "$work/rest" "$work/plain_rest"
  expect_status "$what" "$status" "$([ "$fail_at" = 0 ] && echo 0 || echo 1)"
  expect_status "$what, on one processor" "$plain_status" "$status"
  expect_file "$what: standard output" "$work/out" "$work/plain_out"
  expect_file "$what: standard error" "$work/err" "$work/plain_err"
  echo "$what: $(wc -c < "$work/out") + $(wc -c < "$work/err") bytes, status $status, $(wc -c < "$work/rest") bytes of input left"
}
check "the whole file" "$work/in" 0
check "the first write fails" "$work/in" 1
check "the second write fails" "$work/in" 2
check "the 40th write fails" "$work/in" 40
check "the 3rd write fails" "$work/in" 3
check "the 7th write fails" "$work/in" 7
check "the 25th write fails" "$work/in" 25
check "an exit in the middle" "$work/exit.in" 0

# Each write as the streams see it, "FD SIZE" a line, in their order: the
# lanes make the writes of one thread, of standard error too, so that a run
# killed part way leaves the same bytes of both streams.
writes() {
  strace -f -qq -e trace=write -e signal=none -o "$work/trace" "$@" \
    < "$work/in" > "$work/out" 2> "$work/err"
  sed -n 's/^[0-9]* *write(\([12]\), .* = \([0-9]*\)$/\1 \2/p' "$work/trace"
}
if command -v strace > /dev/null; then
  writes "$tool" > "$work/writes"
  writes taskset -c 0 "$tool" > "$work/plain_writes"
  expect_file "the writes of both streams" "$work/writes" "$work/plain_writes"
  echo "writes: $(grep -c '^1 ' "$work/writes") of standard output," \
    "$(grep -c '^2 ' "$work/writes") of standard error"
fi

# What the tool leaves of its input is read by the next.
{ "$tool" > "$work/out" 2> /dev/null; cat; } < "$work/exit.in" > "$work/rest"
{ taskset -c 0 "$tool" > "$work/plain_out" 2> /dev/null; cat; } \
  < "$work/exit.in" > "$work/plain_rest"
expect_file "after an exit: the output" "$work/out" "$work/plain_out"
expect_file "after an exit: the input left" "$work/rest" "$work/plain_rest"
echo "after an exit: $(wc -c < "$work/rest") bytes of input left"
finish
