# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
# the first finding aborts the test that made it.
set -euo pipefail
rm -rf build/asan
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1
cmake --workflow --preset asan
