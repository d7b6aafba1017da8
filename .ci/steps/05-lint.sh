# The floors of docs/ARCHITECTURE.md and the names it cites (the lint and its
# own test of planted faults), formatting and static analysis. clang-format
# must find nothing to change in the C++ sources, and clang-tidy (checks in
# .clang-tidy, every finding an error) must report nothing on the tool's
# sources in src/.
set -euo pipefail

python3 tests/lint/floors.py
python3 tests/lint/floors_test.py

dirs=()
for dir in src tests fuzz bench; do
  [ -d "$dir" ] && dirs+=("$dir")
done
mapfile -t sources < <(find "${dirs[@]}" -type f \
  \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' \) | sort)
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}"

# The compile database of a configure is all clang-tidy needs; nothing is
# built. Unit tests (*_test.cpp) are left out: they follow GoogleTest's
# idioms rather than the tool's.
rm -rf build/lint
cmake --preset lint > /dev/null
mapfile -t units < <(find src -type f -name '*.cpp' ! -name '*_test.cpp' | sort)
echo "clang-tidy: ${#units[@]} files"
log=build/lint/clang-tidy.log
status=0
printf '%s\n' "${units[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p build/lint --quiet > "$log" 2>&1 ||
  status=$?
# clang-tidy counts the suppressed warnings of system headers on standard
# error; only real findings are of interest.
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" >&2
  echo "clang-tidy reported findings" >&2
  exit 1
fi
