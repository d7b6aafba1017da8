#!/usr/bin/env bash
# tfo-query json stays within 32 MiB on a file of configurations that are
# all different and whose objects are among the largest (every pair of ACS
# 1-255 of two UMTS_AMR_2 sides, 65,025 lines, about 121 MB of JSON), and
# completes under an address-space limit of 50,000 KiB with every byte of a
# run without the limit; --suggest too, on the first lines.
#
#   query_memory.sh TOOL PEAK_RSS WRITE_FAULTS QUERY
source "$(dirname "$0")/lib.sh"
query=$4
limit_kb=32768

awk 'function modes(n,  t, b) {
       t = ""
       for (b = 128; b >= 1; b /= 2) t = t (int(n / b) % 2 ? "x" : "-")
       return t
     }
     BEGIN {
       for (l = 1; l < 256; l++)
         for (d = 1; d < 256; d++)
           printf "UMTS_AMR_2 %s xxxxxxxx 8 y UMTS_AMR_2 %s xxxxxxxx 8 n\n", modes(l), modes(d)
     }' > "$work/worst.in"
[ "$(wc -l < "$work/worst.in")" = 65025 ] || { echo "FAIL: 65,025 lines"; exit 1; }
head -n 200 "$work/worst.in" > "$work/suggest.in"

# limited WHAT INPUT ARGUMENTS...: the run under the limit against one
# without it.
limited() {
  local what=$1 input=$2 status peak
  shift 2
  "$query" "$@" < "$input" > "$work/plain.out"
  expect_status "$what, without a limit" $? 0
  (ulimit -v 50000 && exec "$peak_rss" "$work/peak" "$query" "$@") \
    < "$input" > "$work/out" 2> "$work/err"
  status=$?
  peak=$(cat "$work/peak")
  echo "$what: $(wc -c < "$work/out") bytes, peak RSS $peak KiB, status $status"
  expect_status "$what, under ulimit -v 50000" "$status" 0
  expect_file "$what: standard output" "$work/out" "$work/plain.out"
  if [ ! -s "$work/out" ] || [ -s "$work/err" ]; then
    echo "FAIL: $what: no output, or messages on standard error"
    failed=1
  fi
  if [ "$peak" -ge "$limit_kb" ]; then
    echo "FAIL: $what: peak RSS $peak KiB, not under $limit_kb KiB"
    failed=1
  fi
}

limited "json, 65,025 distinct configurations" "$work/worst.in" json
limited "json --suggest, 200 of them" "$work/suggest.in" json --suggest

# Under tighter limits, on one processor and on all of them: every byte, or
# the objects before the memory ran out, each whole, then a message and
# status 1; never an abort.
"$query" json < "$work/worst.in" > "$work/whole.out"
for limit in 15000 20000 25000 30000 35000 40000; do
  for processors in one all; do
    what="json under ulimit -v $limit, on $processors processor(s)"
    run=("$query" json)
    [ "$processors" = one ] && run=(taskset -c 0 "${run[@]}")
    (ulimit -v "$limit" && exec "${run[@]}") \
      < "$work/worst.in" > "$work/out" 2> "$work/err"
    status=$?
    size=$(wc -c < "$work/out")
    echo "$what: $size bytes, status $status"
    if [ "$status" = 0 ]; then
      expect_file "$what: standard output" "$work/out" "$work/whole.out"
    else
      expect_status "$what" "$status" 1
      head -c "$size" "$work/whole.out" > "$work/prefix"
      expect_file "$what: the objects written" "$work/out" "$work/prefix"
      if [ "$size" != 0 ] && [ "$(tail -c 1 "$work/out" | od -An -tx1)" != " 0a" ]; then
        echo "FAIL: $what: the last object is cut"
        failed=1
      fi
      printf 'tfo-query: out of memory\n' > "$work/message"
      expect_file "$what: standard error" "$work/err" "$work/message"
    fi
  done
done
finish
