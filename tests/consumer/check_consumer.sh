#!/usr/bin/env bash
# Installs tfo into a fresh temporary prefix and builds tests/consumer against
# it twice: as a CMake project (find_package(tfo), tfo::core) and by
# pkg-config (tfo.pc). Both programs must print for "FR_AMR 12 HR_AMR 10"
# exactly the bytes the installed console prints after its prompt, and for a
# rejected line exactly its standard error.
#
#   tests/consumer/check_consumer.sh            builds the preset deb first
#   tests/consumer/check_consumer.sh BUILD_DIR  installs that built tree
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/consumer"

if [ $# -ge 1 ]; then
  build=$1
else
  cd "$root"
  cmake --preset deb > /dev/null
  cmake --build --preset deb > /dev/null
  build="$root/build/deb"
fi
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

failed=0
fail() {
  echo "$*" >&2
  failed=1
}

# Only the public headers are installed: tfo.h and the vocabulary it includes.
headers=$(cd "$prefix/include" && find . -type f | sort | tr '\n' ' ')
[ "$headers" = "./tfo/tfo.h ./tfo/vocabulary.h " ] ||
  fail "installed headers: $headers, expected ./tfo/tfo.h ./tfo/vocabulary.h"

# By find_package.
cmake -S "$here" -B "$work/by-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release > "$work/log" 2>&1 &&
  cmake --build "$work/by-cmake" >> "$work/log" 2>&1 ||
  { cat "$work/log" >&2; fail "the consumer does not build by find_package"; }

# By pkg-config, which sees the temporary prefix alone.
pc=$(find "$prefix" -name tfo.pc)
export PKG_CONFIG_LIBDIR=${pc%/tfo.pc}
unset PKG_CONFIG_PATH
pc_version=$(pkg-config --modversion tfo)
[ "$pc_version" = "$version" ] ||
  fail "pkg-config --modversion tfo: '$pc_version', expected '$version'"
# shellcheck disable=SC2046  # the flags are words
"$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Werror ${CXXFLAGS:-} \
  "$here/main.cpp" -o "$work/by-pkg-config" $(pkg-config --cflags --libs tfo) \
  > "$work/log" 2>&1 ||
  { cat "$work/log" >&2; fail "the consumer does not build by pkg-config"; }

# The console's answer to one line: its output between the first prompt and
# the next, and its standard error.
console() {
  printf '%s\ne\n' "$1" | "$prefix/bin/tfo" > "$work/console.out" \
    2> "$work/console.err" || true
  python3 - "$work/console.out" <<'PY'
import sys
prompt = b" \nYour input, please; (e=exit h=help ;=comment):\n\n"
out = open(sys.argv[1], "rb").read()
first = out.index(prompt) + len(prompt)
sys.stdout.buffer.write(out[first:out.index(prompt, first)])
PY
}

check_line() {
  local line=$1 status=$2 outcome=$3 program
  console "$line" > "$work/expected.out"
  for program in "$work/by-cmake/consumer" "$work/by-pkg-config"; do
    [ -x "$program" ] || continue
    local got=0
    "$program" "$line" > "$work/got.out" 2> "$work/got.err" || got=$?
    cmp -s "$work/got.out" "$work/expected.out" ||
      fail "$program \"$line\": output differs from the console's:" \
        "$(diff <(od -c "$work/expected.out") <(od -c "$work/got.out") | head -20)"
    # Standard error: the console's bytes, then the outcome's name.
    { cat "$work/console.err"; echo "$outcome"; } > "$work/expected.err"
    cmp -s "$work/got.err" "$work/expected.err" ||
      fail "$program \"$line\": standard error '$(cat -A "$work/got.err")'"
    [ "$got" = "$status" ] || fail "$program \"$line\": exit status $got"
  done
}

check_line "FR_AMR 12 HR_AMR 10" 0 immediate
# Rejected: no output, the console's message; the outcome field is unused.
check_line "FR_AMR 16 HR_AMR 10" 1 not_possible

[ -x "$work/by-cmake/consumer" ] && [ -x "$work/by-pkg-config" ] ||
  fail "a consumer is missing"
if [ "$failed" -ne 0 ]; then
  echo "consumer check failed" >&2
  exit 1
fi
echo "consumer check passed: find_package and pkg-config against $version"
