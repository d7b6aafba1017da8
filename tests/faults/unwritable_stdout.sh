#!/usr/bin/env bash
# Standard output that cannot be written: the tool stops at the failed write,
# says why on standard error and exits with status 1. The input holds a line
# that would be rejected, so a tool that went on after the failure would
# also write that message.
source "$(dirname "$0")/lib.sh"
printf 'h\nFR_AMR 12 HR_AMR 10\nnot a case\ne\n' > "$work/in"

"$tool" < "$work/in" > /dev/full 2> "$work/err"
expect_status "full device" $? 1
printf 'tfo: write error: No space left on device\n' > "$work/expected"
expect_file "full device: standard error" "$work/err" "$work/expected"

"$tool" < "$work/in" >&- 2> "$work/err"
expect_status "closed standard output" $? 1
printf 'tfo: write error: Bad file descriptor\n' > "$work/expected"
expect_file "closed standard output: standard error" "$work/err" "$work/expected"

"$tool" < "$work/in" >&- 2>&-
expect_status "closed standard output and error" $? 1
finish
