#!/usr/bin/env bash
# A reader that stops early (`tfo < cases | head`): with the default action
# of SIGPIPE the tool ends quietly by that signal, as Unix tools do; where
# SIGPIPE is ignored, the broken pipe is a write error like any other.
source "$(dirname "$0")/lib.sh"
# About 4 MB of output, far more than a pipe holds.
repeat 2000 printf 'h\n' > "$work/in"
help_text | head -c 10 > "$work/expected"

env --default-signal=PIPE "$tool" < "$work/in" 2> "$work/err" |
  head -c 10 > "$work/out"
expect_status "closed pipe" "${PIPESTATUS[0]}" $((128 + 13))
expect_file "closed pipe: what the reader got" "$work/out" "$work/expected"
expect_file "closed pipe: standard error" "$work/err" /dev/null

env --ignore-signal=PIPE "$tool" < "$work/in" 2> "$work/err" |
  head -c 10 > "$work/out"
expect_status "closed pipe, SIGPIPE ignored" "${PIPESTATUS[0]}" 1
printf 'tfo: write error: Broken pipe\n' > "$work/expected"
expect_file "closed pipe, SIGPIPE ignored: standard error" "$work/err" "$work/expected"
finish
