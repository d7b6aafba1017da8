# Shared by the fault tests: the texts the tool prints around every case,
# written out here from its documented output, and checks that name what
# failed. Each test script is called as SCRIPT TOOL PEAK_RSS WRITE_FAULTS
# (the tool, the peak memory helper and the preloadable write fault library).
set -u
tool=$1
peak_rss=$2
write_faults=$3
faults_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

help_text() { cat "$faults_dir/help_text.txt"; }
prompt() { printf ' \nYour input, please; (e=exit h=help ;=comment):\n\n'; }
banner() {
  local rule
  rule=$(printf '=%.0s' $(seq 75))
  printf '%s\nExiting TFO Quorveldane%52s\n%s\n' "$rule" '' "$rule"
}
no_form_message() {
  printf '\a\aERROR! This combination of parameters is not supported by this program\n'
}
empty_dialogue() { help_text; prompt; banner; }

# repeat COUNT COMMAND...: the output of COMMAND, COUNT times over.
repeat() {
  local count=$1 text i
  shift
  text=$("$@"; printf .)
  text=${text%.}
  for ((i = 0; i < count; i++)); do printf '%s' "$text"; done
}

# expect_file WHAT ACTUAL EXPECTED
expect_file() {
  if ! cmp -s "$2" "$3"; then
    echo "FAIL: $1 differs from what was expected:"
    cmp "$3" "$2" | head -1
    failed=1
  fi
}

# expect_status WHAT ACTUAL EXPECTED
expect_status() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: exit status $2, expected $3"
    failed=1
  fi
}

# expect_bounded_memory WHAT PEAK_KB BASELINE_KB: a run may touch the whole
# of its fixed buffers but must not grow with its input.
expect_bounded_memory() {
  echo "$1: peak RSS $2 KB (baseline $3 KB)"
  if [ "$2" -gt $(($3 + 1024)) ]; then
    echo "FAIL: $1: peak RSS $2 KB exceeds the baseline $3 KB by over 1 MB"
    failed=1
  fi
}

finish() { exit $failed; }
