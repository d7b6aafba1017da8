#!/usr/bin/env bash
# Runs the tool on CASE.in and compares standard output, standard error and
# the exit status with CASE.out, CASE.err and CASE.status.
set -u
tool=$1
case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" < "$case.in" > "$work/out" 2> "$work/err"
status=$?

failed=0
if ! cmp -s "$work/out" "$case.out"; then
  echo "standard output differs from $case.out:"
  diff <(od -c "$case.out") <(od -c "$work/out") | head -40
  failed=1
fi
expected_err=/dev/null
[ -e "$case.err" ] && expected_err="$case.err"
if ! cmp -s "$work/err" "$expected_err"; then
  echo "standard error differs from $expected_err:"
  diff <(od -c "$expected_err") <(od -c "$work/err") | head -40
  failed=1
fi
expected_status=0
[ -e "$case.status" ] && expected_status=$(cat "$case.status")
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
