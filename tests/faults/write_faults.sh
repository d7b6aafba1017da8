#!/usr/bin/env bash
# Writes that are interrupted or deliver only part of their bytes are
# retried until every byte is out; the first write that fails ends the
# output for good (the preloaded library aborts the tool if it tries to
# write again) and is reported with exit status 1.
source "$(dirname "$0")/lib.sh"
# Sanitizer runtimes want to come first among the loaded libraries.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
with_faults() { env LD_PRELOAD="$write_faults" "$@"; }

# A rejected line, then 40 help commands: about 86 KB on standard output,
# more than the writer holds at once.
{ printf 'no such case\n'; repeat 40 printf 'h\n'; printf 'e\n'; } > "$work/in"
{
  help_text; prompt; prompt
  repeat 40 eval 'help_text; prompt'
  printf ' OK exit now\n'; banner
} > "$work/expected_out"
no_form_message > "$work/expected_err"
{
  help_text; prompt; no_form_message; prompt
  repeat 40 eval 'help_text; prompt'
  printf ' OK exit now\n'; banner
} > "$work/expected_both"

for chunk in 1 7 4096; do
  what="writes of at most $chunk bytes, every other one interrupted"
  with_faults TFO_FAULT_WRITE_CHUNK=$chunk TFO_FAULT_WRITE_EINTR=1 \
    "$tool" < "$work/in" > "$work/out" 2> "$work/err"
  expect_status "$what" $? 0
  expect_file "$what: standard output" "$work/out" "$work/expected_out"
  expect_file "$what: standard error" "$work/err" "$work/expected_err"
  with_faults TFO_FAULT_WRITE_CHUNK=$chunk TFO_FAULT_WRITE_EINTR=1 \
    "$tool" < "$work/in" > "$work/both" 2>&1
  expect_file "$what: both streams in one file" "$work/both" "$work/expected_both"
done

# The first write to standard output fails before the rejected line is
# read; later ones fail after its message is out.
io_error() { printf 'tfo: write error: Input/output error\n'; }
for setting in "TFO_FAULT_WRITE_FAIL=1" \
  "TFO_FAULT_WRITE_FAIL=2" \
  "TFO_FAULT_WRITE_FAIL=9 TFO_FAULT_WRITE_CHUNK=5000 TFO_FAULT_WRITE_EINTR=1"; do
  what="failing write ($setting)"
  case $setting in
    *FAIL=1) io_error ;;
    *) no_form_message; io_error ;;
  esac > "$work/expected_err"
  # shellcheck disable=SC2086
  with_faults $setting "$tool" < "$work/in" > "$work/out" 2> "$work/err"
  expect_status "$what" $? 1
  expect_file "$what: standard error" "$work/err" "$work/expected_err"
  # What got out before the failure is the start of the full output.
  size=$(wc -c < "$work/out")
  if [ "$size" -ge "$(wc -c < "$work/expected_out")" ] ||
    ! cmp -s -n "$size" "$work/out" "$work/expected_out"; then
    echo "FAIL: $what: standard output is not a shortened full output"
    failed=1
  fi
done
finish
