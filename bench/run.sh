#!/usr/bin/env bash
# Whole-process benchmark of the optimised tool on redirected files.
#
#   bench/run.sh [LINES]       (default 1000000; RUNS=N sets the timed pairs,
#                              SETTLE=1 a new file on an idle disk each run)
#
# Builds the bench preset and generates four deterministic inputs of LINES
# lines with bench/make_cases.py: only accepted lines of all three forms, the
# mixed file (2 in 100 faulty, 1 in 100 a comment), the varied file
# (accepted lines as people type them: some 40,000 distinct cases, blanks,
# columns or tabs between the fields, CR LF on one line in ten) and the
# users' file (some 77,000 distinct configurations, more than tfo-query's
# memo holds, in the spellings users write). For each it times
# RUNS pairs, one after the other: tfo with standard output to a file
# (standard error to /dev/null for the accepted lines, to a file of its own
# for the mixed file), then dd writing the same number of bytes in 64 KiB
# blocks to a file; and so tfo-query json on the varied and the users' file;
# and tfo-query summary --json against tfo-query json on all four files,
# with the summary's counts and its changes timed apart by
# tfo_summary_bench. It reports the medians and the median of the pairs'
# ratios tfo/dd, accepted cases per second and MB/s of output, write calls
# per 1,000 cases (strace), peak RSS for a small and the full input, and the
# start with empty input against /bin/true, and where valgrind is there the
# instructions and mispredicted branches a line (callgrind's branch
# simulation, over the first CALLGRIND_LINES lines of each file, default
# 100000). Run it under taskset -c 0 for one processor, with TMPDIR=/dev/shm
# for tmpfs. On a disk each run truncates the file the run before it
# wrote, and waits there for that file's pages still being written back;
# with SETTLE=1 the file is removed and the disk left idle (sync) before
# each timed run, outside its time, so that a run times its own writing
# alone. For 1,000,000 lines it also
# checks every byte of standard output, standard error and both in one file
# (2>&1) against the SHA-256 sums of the tool before its output was batched
# per stream. Files go to TMPDIR (default /tmp).
set -euo pipefail

lines=${1:-1000000}
runs=${RUNS:-7}
settle=${SETTLE:-0}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tfo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

log=$(cd "$root" && { cmake --preset bench && cmake --build --preset bench; } 2>&1) ||
  { printf '%s\n' "$log" >&2; exit 1; }
tfo=$root/build/bench/src/tfo

python3 "$root/bench/make_cases.py" "$lines" > "$work/cases.txt"
python3 "$root/bench/make_cases.py" "$lines" --accepted-only > "$work/accepted.txt"
python3 "$root/bench/make_cases.py" "$lines" --varied > "$work/varied.txt"
python3 "$root/bench/make_cases.py" "$lines" --users > "$work/users.txt"
query=$root/build/bench/src/tfo-query

# The sums of standard output, standard error and both in one file for
# 1,000,000 lines, from the tool before standard error got a buffer of its
# own (commit 4520a38).
declare -A expected_sums=(
  [accepted.out]=90dd8855ba572391fc86c092718f68e2e936ec21c944c8f3d8536fc1b657a77f
  [accepted.err]=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855
  [accepted.both]=90dd8855ba572391fc86c092718f68e2e936ec21c944c8f3d8536fc1b657a77f
  [cases.out]=f6403094fccd0153e4665b9e69ba9cd4e5018ec0f512909e5945894e0b06813d
  [cases.err]=28a8b8f4cedf7baa773638fe586945663717094bf933c11ec3c1278f69d07f4a
  [cases.both]=1029ba96baa93d604d4bcc6c989f1020ab3b98d1b19f798738cdd4bba1b7d5f3
)

# Wall, user and system seconds of one run of "$@", with milliseconds.
timed() {
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@"; } 2>&1
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# run_tool INPUT ERRORS COMMAND...
run_tool() {
  local input=$1 errors=$2
  shift 2
  "$@" < "$input" > "$work/out" 2> "$errors"
}
# settle FILE...: under SETTLE=1, the next run writes new files, with no
# write-back of an earlier run still going on.
settle() {
  [ "$settle" = 1 ] || return 0
  rm -f "$@"
  sync
}
run_dd() { dd if=/dev/zero of="$work/dd" bs=64K iflag=count_bytes count="$1" status=none; }

# pairs NAME INPUT ERRORS [COMMAND...]: COMMAND (default tfo) on INPUT with
# standard error to ERRORS, then dd writing as many bytes as it wrote, $runs
# times in turn (after one unmeasured run of each). Prints the medians
# "WALL USER SYS DD_WALL RATIO" and leaves the output in $work/out.
pairs() {
  local name=$1 input=$2 errors=$3 bytes i t d
  shift 3
  local command=("$@")
  [ ${#command[@]} -gt 0 ] || command=("$tfo")
  run_tool "$input" "$errors" "${command[@]}"
  # /dev/null has no size.
  bytes=$(($(stat -c %s "$work/out") + $(stat -c %s "$errors")))
  run_dd "$bytes"
  : > "$work/$name.times"
  for ((i = 0; i < runs; i++)); do
    settle "$work/out" "$work/err"
    t=$(timed run_tool "$input" "$errors" "${command[@]}")
    settle "$work/dd"
    d=$(timed run_dd "$bytes")
    echo "$t $d" >> "$work/$name.times"
  done
  echo "$bytes" > "$work/$name.bytes"
  printf '%s %s %s %s %s\n' \
    "$(awk '{ print $1 }' "$work/$name.times" | median)" \
    "$(awk '{ print $2 }' "$work/$name.times" | median)" \
    "$(awk '{ print $3 }' "$work/$name.times" | median)" \
    "$(awk '{ print $4 }' "$work/$name.times" | median)" \
    "$(awk '{ print $1 / $4 }' "$work/$name.times" | median)"
}

accepted_times=$(pairs accepted "$work/accepted.txt" /dev/null)
accepted_cases=$(grep -c '^==> ' "$work/out" || true)
accepted_bytes=$(stat -c %s "$work/out")
varied_times=$(pairs varied "$work/varied.txt" /dev/null)
varied_cases=$(grep -c '^==> ' "$work/out" || true)
varied_bytes=$(stat -c %s "$work/out")
users_times=$(pairs users "$work/users.txt" /dev/null)
users_cases=$(grep -c '^==> ' "$work/out" || true)
users_bytes=$(stat -c %s "$work/out")
mixed_times=$(pairs cases "$work/cases.txt" "$work/err")
cases=$(grep -c '^==> ' "$work/out" || true)
out_bytes=$(stat -c %s "$work/out")
err_bytes=$(stat -c %s "$work/err")
# tfo-query's runs last: on a disk they leave gigabytes still to be written
# back, which the runs after them would wait for.
query_varied_times=$(pairs query_varied "$work/varied.txt" /dev/null "$query" json)
query_varied_bytes=$(stat -c %s "$work/out")
query_users_times=$(pairs query_users "$work/users.txt" /dev/null "$query" json)
query_users_bytes=$(stat -c %s "$work/out")
rm -f "$work/dd"

# tfo-query summary --json beside tfo-query json on each file, both to
# /dev/null, in turn: the medians and the median of the pairs' ratios
# "SUMMARY JSON RATIO"; then the summary's counts and its changes timed
# apart in the test process (tfo_summary_bench: "counts S changes S").
to_null() { "$@" > /dev/null; }
summary_pairs() {
  local input=$1 i s j
  : > "$work/summary.times"
  to_null "$query" summary --json "$input"
  to_null "$query" json "$input"
  for ((i = 0; i < runs; i++)); do
    s=$(timed to_null "$query" summary --json "$input")
    j=$(timed to_null "$query" json "$input")
    echo "${s%% *} ${j%% *}" >> "$work/summary.times"
  done
  printf '%s %s %s ' \
    "$(awk '{ print $1 }' "$work/summary.times" | median)" \
    "$(awk '{ print $2 }' "$work/summary.times" | median)" \
    "$(awk '{ print $1 / $2 }' "$work/summary.times" | median)"
  "$root/build/bench/bench/tfo_summary_bench" "$runs" "$input" | awk '{ print $3, $5 }'
}
summary_times=
for name in accepted cases varied users; do
  summary_times="$summary_times $name:$(summary_pairs "$work/$name.txt" | tr ' ' ':')"
done

# Instructions and mispredicted branches a line, by callgrind.
callgrind_lines=${CALLGRIND_LINES:-100000}
branches=
if command -v valgrind > /dev/null; then
  for name in accepted cases varied users; do
    head -n "$callgrind_lines" "$work/$name.txt" > "$work/head.txt"
    valgrind --tool=callgrind --branch-sim=yes \
      --callgrind-out-file="$work/callgrind.out" "$tfo" < "$work/head.txt" \
      > /dev/null 2> "$work/callgrind.log" || true
    branches="$branches $(awk -v lines="$(wc -l < "$work/head.txt")" -v name="$name" '
      /Collected :/ { printf "%s:%.0f:%.1f", name, $4 / lines, ($6 + $8) / lines }' "$work/callgrind.log")"
  done
  rm -f "$work/head.txt" "$work/callgrind.out" "$work/callgrind.log"
fi

# Every byte of each stream and of both in one file, against the sums.
same_bytes="sums recorded for 1,000,000 lines only"
if [ "$lines" = 1000000 ]; then
  same_bytes=all
  for name in accepted cases; do
    "$tfo" < "$work/$name.txt" > "$work/$name.out" 2> "$work/$name.err"
    "$tfo" < "$work/$name.txt" > "$work/$name.both" 2>&1
    for stream in out err both; do
      sum=$(sha256sum < "$work/$name.$stream" | cut -d' ' -f1)
      if [ "$sum" != "${expected_sums[$name.$stream]}" ]; then
        same_bytes=no
        echo "differs from the tool before: $name.$stream (SHA-256 $sum)" >&2
      fi
      rm -f "$work/$name.$stream"
    done
  done
fi

# write and read calls, from strace's summary.
syscalls() {
  strace -f -c -o "$work/strace" -e trace=read,write "$tfo" < "$1" > "$work/out" 2> "$2"
  awk -v name="$3" '$NF == name { print $4 }' "$work/strace"
}
writes_mixed=$(syscalls "$work/cases.txt" "$work/err" write)
writes=$(syscalls "$work/accepted.txt" /dev/null write)
reads=$(awk '$NF == "read" { print $4 }' "$work/strace")
rm -f "$work/out" "$work/err"

peak_rss() {
  /usr/bin/time -f %M -o "$work/rss" "$tfo" < "$1" > "$work/out" 2> "$work/err"
  cat "$work/rss"
}
head -n 1000 "$work/cases.txt" > "$work/small.txt"
rss_small=$(peak_rss "$work/small.txt")
rss_full=$(peak_rss "$work/cases.txt")
query_rss() {
  /usr/bin/time -f %M -o "$work/rss" "$query" json < "$1" > /dev/null
  cat "$work/rss"
}
rss_query_varied=$(query_rss "$work/varied.txt")
rss_query_users=$(query_rss "$work/users.txt")
rm -f "$work/out" "$work/err"

# Start with empty input: help text, prompt and exit banner.
starts=1000
start_loop() {
  local i
  for ((i = 0; i < starts; i++)); do "$@" < /dev/null > /dev/null; done
}
faster() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); print (b == "" || x[1] < y[1]) ? a : b }'
}
best_start=
best_true=
for ((i = 0; i < runs; i++)); do
  best_start=$(faster "$(timed start_loop "$tfo")" "$best_start")
  best_true=$(faster "$(timed start_loop /bin/true)" "$best_true")
done

settled=
[ "$settle" = 1 ] && settled=", each a new file on an idle disk"
awk -v lines="$lines" -v runs="$runs" -v settled="$settled" -v cases="$cases" -v out="$out_bytes" \
  -v err="$err_bytes" -v mixed="$mixed_times" -v accepted="$accepted_times" \
  -v mbytes="$(cat "$work/cases.bytes")" -v abytes="$accepted_bytes" \
  -v acases="$accepted_cases" -v wmixed="$writes_mixed" -v writes="$writes" \
  -v reads="$reads" -v rss_small="$rss_small" -v rss_full="$rss_full" \
  -v varied="$varied_times" -v vcases="$varied_cases" -v vbytes="$varied_bytes" \
  -v users="$users_times" -v ucases="$users_cases" -v ubytes="$users_bytes" \
  -v qvaried="$query_varied_times" -v qvbytes="$query_varied_bytes" \
  -v qusers="$query_users_times" -v qubytes="$query_users_bytes" \
  -v qvrss="$rss_query_varied" -v qurss="$rss_query_users" \
  -v branches="$branches" -v cg_lines="$callgrind_lines" -v summaries="$summary_times" \
  -v start="$best_start" -v true_="$best_true" -v starts="$starts" \
  -v same="$same_bytes" '
BEGIN {
  split(accepted, a, " "); split(mixed, m, " "); split(varied, v, " ")
  split(users, u, " "); split(qvaried, qv, " "); split(qusers, qu, " ")
  split(start, s, " "); split(true_, r, " ")
  printf "medians of %d pairs, tfo then dd writing the same bytes in 64 KiB blocks, both to files%s\n", runs, settled
  printf "accepted lines only (%d lines, standard error to /dev/null):\n", lines
  printf "  tfo %.3f s wall (%.3f user, %.3f sys), dd %.3f s: tfo/dd %.2f\n", a[1], a[2], a[3], a[4], a[5]
  printf "  %d accepted cases, %.1f MB output; cases per second: %.0f, output MB/s: %.0f\n", acases, abytes / 1e6, acases / a[1], abytes / 1e6 / a[1]
  printf "  write calls: %d, %.2f per 1,000 cases; at most %d allowed (one per 32 KiB of output, %d, plus one per read, %d)\n", writes, writes * 1000 / acases, int((abytes + 32767) / 32768) + reads, int((abytes + 32767) / 32768), reads
  printf "mixed file (%d lines, 2 in 100 faulty, 1 in 100 a comment; standard error to a file of its own):\n", lines
  printf "  tfo %.3f s wall (%.3f user, %.3f sys), dd %.3f s: tfo/dd %.2f\n", m[1], m[2], m[3], m[4], m[5]
  printf "  %d accepted cases, %.1f MB output, %.1f kB errors (dd: %d bytes); cases per second: %.0f, output MB/s: %.0f\n", cases, out / 1e6, err / 1e3, mbytes, cases / m[1], out / 1e6 / m[1]
  printf "  write calls: %d, %.2f per 1,000 cases\n", wmixed, wmixed * 1000 / cases
  printf "varied file (%d accepted lines as people type them; standard error to /dev/null):\n", lines
  printf "  tfo %.3f s wall (%.3f user, %.3f sys), dd %.3f s: tfo/dd %.2f\n", v[1], v[2], v[3], v[4], v[5]
  printf "  %d accepted cases, %.1f MB output; cases per second: %.0f, output MB/s: %.0f\n", vcases, vbytes / 1e6, vcases / v[1], vbytes / 1e6 / v[1]
  printf "users file (%d accepted lines as users write them, some 77,000 distinct configurations; standard error to /dev/null):\n", lines
  printf "  tfo %.3f s wall (%.3f user, %.3f sys), dd %.3f s: tfo/dd %.2f\n", u[1], u[2], u[3], u[4], u[5]
  printf "  %d accepted cases, %.1f MB output; cases per second: %.0f, output MB/s: %.0f\n", ucases, ubytes / 1e6, ucases / u[1], ubytes / 1e6 / u[1]
  printf "tfo-query json, against dd writing its bytes:\n"
  printf "  varied file: %.3f s wall (%.3f user, %.3f sys), dd %.3f s: tfo-query/dd %.2f; %.1f MB, peak RSS %d KiB\n", qv[1], qv[2], qv[3], qv[4], qv[5], qvbytes / 1e6, qvrss
  printf "  users file:  %.3f s wall (%.3f user, %.3f sys), dd %.3f s: tfo-query/dd %.2f; %.1f MB, peak RSS %d KiB\n", qu[1], qu[2], qu[3], qu[4], qu[5], qubytes / 1e6, qurss
  printf "tfo-query summary --json against tfo-query json, both to /dev/null; the summary'"'"'s counts and changes apart:\n"
  n = split(summaries, q, " ")
  for (i = 1; i <= n; i++) {
    split(q[i], f, ":")
    printf "  %-9s summary %.3f s, json %.3f s: summary/json %.2f; counts %.3f s, changes %.3f s\n", f[1] == "cases" ? "mixed" : f[1], f[2], f[3], f[4], f[5], f[6]
  }
  n = split(branches, b, " ")
  if (n > 0) printf "callgrind over the first %d lines of each file, a line:\n", cg_lines
  for (i = 1; i <= n; i++) {
    split(b[i], f, ":")
    printf "  %-9s %5d instructions, %5.1f mispredicted branches\n", f[1] == "cases" ? "mixed" : f[1], f[2], f[3]
  }
  printf "same bytes as the tool before, each stream and 2>&1, both files: %s\n", same
  printf "peak RSS:           %d KiB for 1,000 lines, %d KiB for %d lines\n", rss_small, rss_full, lines
  printf "start, empty input: %.3f ms, /bin/true %.3f ms, ratio %.2f (fastest of %d loops of %d)\n", s[1] * 1000 / starts, r[1] * 1000 / starts, s[1] / r[1], runs, starts
}'
[ "$same_bytes" != no ]
