#!/usr/bin/env bash
# Standard output on a file that may grow no further (ulimit -f) part way
# through 400,000 lines, 2 in 100 of them rejected, whose messages are held
# for standard error meanwhile: the write that passes the limit fails with
# EFBIG, which the tool reports with status 1. Where full buffers are
# written behind the tool (the writer thread, or the WebAssembly tool's
# worker) and where the tool writes each itself (one processor, by taskset)
# the bytes of both streams, apart and in one file, are the same: a failure
# found late is told with the messages held when its buffer was given.
# Called as SCRIPT TOOL - - PYTHON MAKE_CASES.
source "$(dirname "$0")/lib.sh"
python=$4
make_cases=$5
"$python" "$make_cases" 400000 > "$work/in"

# 120,000,512 bytes, about four fifths of the output: well after the
# WebAssembly tool's worker has started, which takes some 30 to 90 ms
# (until then its launcher writes each buffer itself). The signal for a
# file grown too large is ignored, so that the write fails instead.
limited() { (trap '' XFSZ && ulimit -f 117188 && "$@"); }
limit=120000512

for way in behind alone; do
  run=()
  [ $way = alone ] && run=(taskset -c 0)
  limited "${run[@]}" "$tool" < "$work/in" > "$work/out.$way" 2> "$work/err.$way"
  expect_status "$way: streams apart" $? 1
  limited "${run[@]}" "$tool" < "$work/in" > "$work/both.$way" 2>&1
  expect_status "$way: one file" $? 1
done

expect_file "standard output" "$work/out.behind" "$work/out.alone"
expect_file "standard error" "$work/err.behind" "$work/err.alone"
expect_file "both streams in one file" "$work/both.behind" "$work/both.alone"
rm -f "$work"/both.*
expected=$("$tool" < "$work/in" 2> /dev/null | head -c "$limit" | sha256sum)
if [ "$(sha256sum < "$work/out.alone")" != "$expected" ] ||
  [ "$(wc -c < "$work/out.alone")" != "$limit" ]; then
  echo "FAIL: standard output is not the full output up to the limit"
  failed=1
fi
if [ "$(tail -n 1 "$work/err.alone")" != "tfo: write error: File too large" ] ||
  [ "$(grep -c 'ERROR' "$work/err.alone")" -lt 10 ]; then
  echo "FAIL: standard error holds no messages or no write error:"
  tail -n 2 "$work/err.alone"
  failed=1
fi
finish
