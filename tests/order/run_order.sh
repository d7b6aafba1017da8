#!/usr/bin/env bash
# Runs the tool on an input with rejected lines, its two streams
#   (a) in one pipe (2>&1): the pipe must carry both streams in exactly the
#       order the tool wrote them;
#   (b) in two different files, and each in a pipe of its own beside a file
#       for the other: each stream must carry exactly its own bytes.
#
#   run_order.sh TOOL CASE
#       input CASE.in; expected CASE.both, CASE.out and CASE.err
#   run_order.sh TOOL CASE INPUT_COMMAND...
#       input what INPUT_COMMAND prints; expected the SHA-256 sums in
#       CASE.sha256, one line "SUM  both|out|err" each
set -u
tool=$1
case=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ $# -gt 0 ]; then
  "$@" > "$work/in" || { echo "cannot make the input: $*"; exit 1; }
  input=$work/in
else
  input=$case.in
fi

failed=0
# expect WHAT STATUS NAME: the bytes in $work/NAME against the expected ones.
expect() {
  if [ "$2" != 0 ]; then
    echo "$1: exit status $2, expected 0"
    failed=1
  fi
  if [ -f "$case.sha256" ]; then
    local sum expected
    sum=$(sha256sum < "$work/$3" | cut -d' ' -f1)
    expected=$(awk -v name="$3" '$2 == name { print $1 }' "$case.sha256")
    if [ "$sum" != "$expected" ]; then
      echo "$1: $3 has SHA-256 $sum, expected $expected"
      failed=1
    fi
  elif ! cmp -s "$work/$3" "$case.$3"; then
    echo "$1: $3 differs from $case.$3:"
    diff <(od -c "$case.$3") <(od -c "$work/$3") | head -40
    failed=1
  fi
}

"$tool" < "$input" 2>&1 | cat > "$work/both"
expect "one pipe for both streams" "${PIPESTATUS[0]}" both

"$tool" < "$input" > "$work/out" 2> "$work/err"
status=$?
expect "two files" $status out
expect "two files" $status err

"$tool" < "$input" 2> "$work/err" | cat > "$work/out"
status=${PIPESTATUS[0]}
expect "standard output in a pipe, standard error in a file" "$status" out
expect "standard output in a pipe, standard error in a file" "$status" err

"$tool" < "$input" 2>&1 > "$work/out" | cat > "$work/err"
status=${PIPESTATUS[0]}
expect "standard output in a file, standard error in a pipe" "$status" out
expect "standard output in a file, standard error in a pipe" "$status" err
exit $failed
