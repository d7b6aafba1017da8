#!/usr/bin/env bash
# Whole-process benchmark of the optimised tool on a redirected file.
#
#   bench/run.sh [LINES]       (default 1000000; RUNS=N sets the timed runs)
#
# Builds the bench preset, generates a deterministic input of LINES lines
# (bench/make_cases.py: mostly accepted lines, 2 in 100 faulty, 1 in 100 a
# comment) and the same without faulty lines and comments, and reports from
# the fastest of RUNS runs: accepted cases per second, MB/s of output, the
# time of tfo against cat copying tfo's own output file, write calls per
# 1,000 cases (strace), peak RSS for a small and the full input, and the
# start with empty input against /bin/true. Standard output and standard
# error go to files in TMPDIR (default /tmp).
set -euo pipefail

lines=${1:-1000000}
runs=${RUNS:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tfo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

log=$(cd "$root" && { cmake --preset bench && cmake --build --preset bench; } 2>&1) ||
  { printf '%s\n' "$log" >&2; exit 1; }
tfo=$root/build/bench/src/tfo

python3 "$root/bench/make_cases.py" "$lines" > "$work/cases.txt"
python3 "$root/bench/make_cases.py" "$lines" --accepted-only > "$work/accepted.txt"

# Wall, user and system seconds of one run of "$@", with milliseconds.
timed() {
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@"; } 2>&1
}

run_tfo() { "$tfo" < "$1" > "$work/out" 2> "$work/err"; }
run_cat() { cat "$work/out" > "$work/copy"; }

# The faster of two "WALL USER SYS" times; an empty second one loses.
faster() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); print (b == "" || x[1] < y[1]) ? a : b }'
}
# "WALL USER SYS" of tfo on file $1, then the same of cat copying tfo's
# output: each the fastest of $runs runs, the two in turn, each onto a fresh
# file.
best_of_runs() {
  local i t c best_t= best_c=
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/out" "$work/copy"
    t=$(timed run_tfo "$1")
    c=$(timed run_cat)
    best_t=$(faster "$t" "$best_t")
    best_c=$(faster "$c" "$best_c")
  done
  echo "$best_t $best_c"
}

accepted_times=$(best_of_runs "$work/accepted.txt")
best_times=$(best_of_runs "$work/cases.txt")
cases=$(grep -c '^==> ' "$work/out" || true)
out_bytes=$(stat -c %s "$work/out")
err_bytes=$(stat -c %s "$work/err")

# write and read calls, from strace's summary.
syscalls() {
  strace -f -c -o "$work/strace" -e trace=read,write "$tfo" < "$1" > "$work/out" 2> /dev/null
  awk -v name="$2" '$NF == name { print $4 }' "$work/strace"
}
writes_mixed=$(syscalls "$work/cases.txt" write)
writes=$(syscalls "$work/accepted.txt" write)
reads=$(awk '$NF == "read" { print $4 }' "$work/strace")
accepted_cases=$(grep -c '^==> ' "$work/out" || true)
accepted_bytes=$(stat -c %s "$work/out")

peak_rss() {
  /usr/bin/time -f %M -o "$work/rss" "$tfo" < "$1" > /dev/null 2>&1
  cat "$work/rss"
}
head -n 1000 "$work/cases.txt" > "$work/small.txt"
rss_small=$(peak_rss "$work/small.txt")
rss_full=$(peak_rss "$work/cases.txt")

# Start with empty input: help text, prompt and exit banner.
starts=1000
start_loop() {
  local i
  for ((i = 0; i < starts; i++)); do "$@" < /dev/null > /dev/null; done
}
best_start=
best_true=
for ((i = 0; i < runs; i++)); do
  best_start=$(faster "$(timed start_loop "$tfo")" "$best_start")
  best_true=$(faster "$(timed start_loop /bin/true)" "$best_true")
done

awk -v lines="$lines" -v runs="$runs" -v cases="$cases" -v out="$out_bytes" \
  -v err="$err_bytes" -v times="$best_times" -v atimes="$accepted_times" \
  -v wmixed="$writes_mixed" -v writes="$writes" -v reads="$reads" \
  -v acases="$accepted_cases" -v abytes="$accepted_bytes" \
  -v rss_small="$rss_small" -v rss_full="$rss_full" \
  -v start="$best_start" -v true_="$best_true" -v starts="$starts" '
BEGIN {
  split(times, t, " "); split(atimes, a, " ")
  split(start, s, " "); split(true_, r, " ")
  printf "input: %d lines, mostly accepted, 2 in 100 faulty, 1 in 100 a comment; fastest of %d runs\n", lines, runs
  printf "tfo:   %.3f s wall (%.3f user, %.3f sys): %d accepted cases, %.1f MB output, %.1f kB errors\n", t[1], t[2], t[3], cases, out / 1e6, err / 1e3
  printf "cat:   %.3f s wall copying that output file\n", t[4]
  printf "cases per second:   %.0f\n", cases / t[1]
  printf "output MB/s:        %.0f\n", out / 1e6 / t[1]
  printf "tfo/cat:            %.2f\n", t[1] / t[4]
  printf "write calls:        %d, %.2f per 1,000 cases\n", wmixed, wmixed * 1000 / cases
  printf "accepted lines only (%d lines): tfo %.3f s wall (%.3f user, %.3f sys), %.1f MB output, cat %.3f s\n", lines, a[1], a[2], a[3], abytes / 1e6, a[4]
  printf "  cases per second: %.0f, output MB/s: %.0f, tfo/cat: %.2f\n", acases / a[1], abytes / 1e6 / a[1], a[1] / a[4]
  printf "  write calls:      %d, %.2f per 1,000 cases; at most %d allowed (one per 32 KiB of output, %d, plus one per read, %d)\n", writes, writes * 1000 / acases, int((abytes + 32767) / 32768) + reads, int((abytes + 32767) / 32768), reads
  printf "peak RSS:           %d KiB for 1,000 lines, %d KiB for %d lines\n", rss_small, rss_full, lines
  printf "start, empty input: %.3f ms, /bin/true %.3f ms, ratio %.2f\n", s[1] * 1000 / starts, r[1] * 1000 / starts, s[1] / r[1]
}'
