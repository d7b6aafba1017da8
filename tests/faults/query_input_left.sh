#!/usr/bin/env bash
# Where tfo-query json leaves its input after a failed write: it reads no
# more, and what it has read ends at most 512 configuration lines (on one
# processor) or 2,048 (with lanes) past the line of the first object not
# written whole, and at most one read of 64 KiB beyond them. Checked at several failure points (a full device,
# file size limits that cut the output early, in the middle and late), on
# one processor and on all, from a file and from a pipe. The input: lines
# of some 100 bytes, so that 2,048 of them are more than a read, rejected
# mostly (short objects: more of them fit in a buffer of output than
# 2,048), with accepted lines and comments among them.
#
#   query_input_left.sh TOOL PEAK_RSS WRITE_FAULTS QUERY
source "$(dirname "$0")/lib.sh"
query=$4
awk 'BEGIN {
       for (i = 1; i <= 60000; i++) {
         if (i % 10 == 0) printf "FR_AMR %d HR_AMR %d\n", i % 16, i % 4
         else if (i % 97 == 0) printf "; remark %d\n", i
         else printf "FR_AMR %d HR_AMR %090d\n", i % 16, i
       }
     }' > "$work/in"
"$query" json < "$work/in" > "$work/whole.out"
expect_status "the whole run" $? 0
# The input line of each object, and the offset after each input line.
sed 's/^{"line":\([0-9]*\),.*/\1/' "$work/whole.out" > "$work/lines"
awk '{ at += length($0) + 1; print at }' "$work/in" > "$work/ends"
input_size=$(wc -c < "$work/in")
objects=$(wc -l < "$work/lines")

# end_of_line N: the offset just after input line N.
end_of_line() { sed -n "${1}p" "$work/ends"; }

# check WHAT FEED LIMIT PROCESSORS: tfo-query json fed from FEED (file or
# pipe) writing to a file limited to LIMIT KiB (full: /dev/full), on one
# processor or on all.
check() {
  local what=$1 feed=$2 limit=$3 processors=$4 status
  local run=("$query" json)
  [ "$processors" = one ] && run=(taskset -c 0 "${run[@]}")
  local out=$work/out
  [ "$limit" = full ] && out=/dev/full
  local command="trap '' XFSZ; [ $limit = full ] || ulimit -f $limit; exec \"\$@\""
  if [ "$feed" = file ]; then
    {
      bash -c "$command" - "${run[@]}" > "$out" 2> "$work/err"
      echo $? > "$work/status"
      cat > "$work/rest"
    } < "$work/in"
  else
    cat "$work/in" | {
      bash -c "$command" - "${run[@]}" > "$out" 2> "$work/err"
      echo $? > "$work/status"
      cat > "$work/rest"
    }
  fi
  [ "$limit" = full ] && : > "$work/out"
  status=$(cat "$work/status")
  expect_status "$what" "$status" 1
  if ! grep -q '^tfo-query: write error: ' "$work/err"; then
    echo "FAIL: $what: no write error on standard error"
    failed=1
  fi
  local size whole first read bound
  size=$(wc -c < "$work/out")
  head -c "$size" "$work/whole.out" > "$work/prefix"
  expect_file "$what: the objects written" "$work/out" "$work/prefix"
  # The first object not written whole, and the line its object follows.
  whole=$(head -c "$size" "$work/out" | wc -l)
  first=$(sed -n "$((whole + 1))p" "$work/lines")
  read=$((input_size - $(wc -c < "$work/rest")))
  # On one processor it stops with the batch that failed: at most 512
  # lines from the first object not written whole; with lanes, three
  # batches more may have been read.
  local last=$((whole + 2048))
  [ "$processors" = one ] && last=$((whole + 512))
  if [ "$last" -ge "$objects" ]; then
    bound=$input_size
  else
    bound=$(($(end_of_line "$(sed -n "${last}p" "$work/lines")") + 65536))
  fi
  echo "$what: $whole objects whole, the next of line $first;" \
    "$read of $input_size bytes read (at most $bound)"
  if [ "$read" -lt "$(end_of_line "$first")" ]; then
    echo "FAIL: $what: the line of the object that failed was not read"
    failed=1
  fi
  if [ "$read" -gt "$bound" ]; then
    echo "FAIL: $what: read $read bytes, more than $bound"
    failed=1
  fi
}

for processors in one all; do
  for limit in full 1 300 3000 9000; do
    check "a file, limit $limit, on $processors processor(s)" \
      file "$limit" "$processors"
  done
  check "a pipe, limit 3000, on $processors processor(s)" \
    pipe 3000 "$processors"
done
finish
