#!/usr/bin/env bash
# Runs one fuzz target of a fuzz build for a bounded time and fails on any
# finding.
#
#   fuzz/run.sh BUILD_DIR TARGET SECONDS [libFuzzer options...]
#
# TARGET is `dialogue`, `line`, `json` or `summary`. The corpus grows in BUILD_DIR/corpus/TARGET
# and is kept, so that a later run goes on where this one stopped; the seeds
# in fuzz/seeds/TARGET are only read. Findings land in
# BUILD_DIR/findings/TARGET/ (crash-*, timeout-*, leak-*, oom-*); replay one
# with `BUILD_DIR/fuzz/TARGET_fuzzer FILE`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
target=$2
seconds=$3
shift 3

case $target in
  line) max_len=254 ;;
  dialogue) max_len=4096 ;;
  json) max_len=1024 ;;
  summary) max_len=4096 ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac

corpus=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
log=$build/fuzz-$target.log

status=0
"$build/fuzz/${target}_fuzzer" "$corpus" "$here/seeds/$target" \
  -dict="$here/tfo.dict" -max_len=$max_len -timeout=10 \
  -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$findings/" "$@" > "$log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
found=$(find "$findings" -type f | wc -l)
echo "$target: ${executions:-?} executions, $found finding(s), corpus $(ls "$corpus" | wc -l) inputs"
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  tail -60 "$log"
  exit 1
fi
