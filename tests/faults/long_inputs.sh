#!/usr/bin/env bash
# Inputs without line structure: a 10 MB line and 1 MB of NUL bytes with no
# newline at all. Both are taken in pieces of 254 bytes, each rejected as a
# line of its own, in memory that does not grow with the input.
source "$(dirname "$0")/lib.sh"
# pieces BYTES: the number of 254-byte pieces that BYTES of input make.
pieces() { echo $((($1 + 253) / 254)); }

"$peak_rss" "$work/peak" "$tool" < /dev/null > /dev/null 2>&1
baseline=$(cat "$work/peak")

check_run() {  # WHAT PIECES
  local what=$1 count=$2
  expect_status "$what" "$status" 0
  { help_text; repeat $((count + 1)) prompt; banner; } > "$work/expected"
  expect_file "$what: standard output" "$work/out" "$work/expected"
  repeat "$count" no_form_message > "$work/expected"
  expect_file "$what: standard error" "$work/err" "$work/expected"
  expect_bounded_memory "$what" "$(cat "$work/peak")" "$baseline"
}

{ head -c 10485760 /dev/zero | tr '\0' a; printf '\n'; } |
  "$peak_rss" "$work/peak" "$tool" > "$work/out" 2> "$work/err"
status=$?
check_run "10 MB line" "$(pieces 10485761)"

head -c 1048576 /dev/zero |
  "$peak_rss" "$work/peak" "$tool" > "$work/out" 2> "$work/err"
status=$?
check_run "1 MB of NUL bytes" "$(pieces 1048576)"
finish
