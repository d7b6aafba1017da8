#!/usr/bin/env bash
# Runs the tool on CASE.in with standard output and standard error in one
# pipe (2>&1) and compares what the pipe carried with CASE.both, the two
# streams in the order the tool wrote them.
set -u
tool=$1
case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" < "$case.in" 2>&1 | cat > "$work/both"
status=${PIPESTATUS[0]}

failed=0
if ! cmp -s "$work/both" "$case.both"; then
  echo "the shared pipe differs from $case.both:"
  diff <(od -c "$case.both") <(od -c "$work/both") | head -40
  failed=1
fi
if [ "$status" != 0 ]; then
  echo "exit status $status, expected 0"
  failed=1
fi
exit $failed
