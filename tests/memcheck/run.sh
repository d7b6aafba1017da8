#!/usr/bin/env bash
# Runs the tool under valgrind's memcheck: on every transcript of
# tests/e2e/cases, whose output must still match, and on a broad input of
# accepted, rejected and overlong lines. Any memcheck error fails the test.
#
#   run.sh VALGRIND TOOL
set -u
valgrind=$1
tool=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
memcheck=("$valgrind" --tool=memcheck --leak-check=full --error-exitcode=99)

cat > "$work/tool" <<WRAPPER
#!/bin/sh
exec ${memcheck[*]} -q "$tool" "\$@"
WRAPPER
chmod +x "$work/tool"
runs=0
for input in "$here"/../e2e/cases/*.in; do
  [ -e "$input" ] || continue
  if ! "$here/../e2e/run_case.sh" "$work/tool" "${input%.in}"; then
    echo "FAIL: under memcheck: ${input%.in}"
    failed=1
  fi
  runs=$((runs + 1))
done

"${memcheck[@]}" --log-file="$work/log" "$tool" < "$here/broad.in" \
  > /dev/null 2>&1
status=$?
if [ "$status" != 0 ]; then
  echo "FAIL: broad input under memcheck, exit status $status:"
  cat "$work/log"
  failed=1
fi
grep 'ERROR SUMMARY' "$work/log"
echo "memcheck: $runs transcripts and the broad input"
exit $failed
