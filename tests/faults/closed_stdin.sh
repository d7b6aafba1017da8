#!/usr/bin/env bash
# Standard input closed, or failing at its first read (a directory gives
# EISDIR): the dialogue sees the end of its input and ends normally.
source "$(dirname "$0")/lib.sh"
empty_dialogue > "$work/expected"
mkdir "$work/directory"

"$tool" <&- > "$work/out" 2> "$work/err"
expect_status "closed standard input" $? 0
expect_file "closed standard input: standard output" "$work/out" "$work/expected"
expect_file "closed standard input: standard error" "$work/err" /dev/null

"$tool" < "$work/directory" > "$work/out" 2> "$work/err"
expect_status "directory as standard input" $? 0
expect_file "directory as standard input: standard output" "$work/out" "$work/expected"
expect_file "directory as standard input: standard error" "$work/err" /dev/null
finish
