#!/usr/bin/env bash
# Nothing accumulates from case to case: a run of 1,000,000 input lines has
# the same peak memory as a run of 10 (up to the pages of the fixed input
# and output buffers that a short run never touches).
source "$(dirname "$0")/lib.sh"
# Ten lines: every example of the help text, a comment (which switches the
# echo on), the help command and two rejected lines.
cycle=$(grep -E '^(GSM_EFR|FR_AMR|UMTS_AMR)[ _-]' "$faults_dir/help_text.txt" |
  sed 's/ *$//'
  printf '; a remark\nh\nFR_AMR 16 HR_AMR 1\nGSM_FR x x 1 n\n')
[ "$(printf '%s\n' "$cycle" | wc -l)" = 10 ] || { echo "FAIL: cycle of 10 lines"; exit 1; }

run() {  # LINES
  yes "$cycle" | head -n "$1" |
    "$peak_rss" "$work/peak" "$tool" > /dev/null 2>&1
  expect_status "$1 lines" $? 0
}
run 10
short=$(cat "$work/peak")
run 1000000
expect_bounded_memory "1,000,000 lines against 10" "$(cat "$work/peak")" "$short"
finish
