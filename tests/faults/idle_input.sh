#!/usr/bin/env bash
# While its input is idle a tool sleeps: fed through a pipe that stalls for
# a second after enough lines to start its threads (the writer thread, and
# tfo-query json's helpers and lanes), the console, tfo-query json and
# json --suggest take less than 0.1 s of processor time more than for the
# same lines without the stall.
#
#   idle_input.sh TOOL PEAK_RSS WRITE_FAULTS QUERY
source "$(dirname "$0")/lib.sh"
query=$4
for i in $(seq 3000); do
  printf 'FR_AMR %d HR_AMR %d\nUMTS_AMR_2 %d FR_AMR_WB 1\n' $((i % 16)) $((i % 4)) $((i % 8))
done > "$work/first"
head -n 20 "$work/first" > "$work/second"

# cpu STALL COMMAND...: the processor time, in seconds, of COMMAND and the
# feed, when the feed stalls for STALL seconds between its two parts.
cpu() {
  local stall=$1
  shift
  local TIMEFORMAT='%3U %3S'
  { time ( { cat "$work/first"; sleep "$stall"; cat "$work/second"; } |
             "$@" > /dev/null 2>&1 ); } 2>&1 | awk '{ print $1 + $2 }'
}

for what in tfo json json-suggest; do
  case $what in
    tfo) command=("$tool") ;;
    json) command=("$query" json) ;;
    json-suggest) command=("$query" json --suggest) ;;
  esac
  # A tool that spins through the stall spends the second on every try; a
  # busy machine may lend a single pair of runs 0.1 s of noise, so a pair
  # within the bound on any of three tries passes.
  within=0
  for try in 1 2 3; do
    busy=$(cpu 0 "${command[@]}")
    idle=$(cpu 1 "${command[@]}")
    echo "$what, try $try: ${busy} s of processor time without the stall, ${idle} s with it"
    if awk -v idle="$idle" -v busy="$busy" 'BEGIN { exit !(idle < busy + 0.1) }'; then
      within=1
      break
    fi
  done
  if [ "$within" = 0 ]; then
    echo "FAIL: $what uses processor time while its input is idle"
    failed=1
  fi
done
finish
