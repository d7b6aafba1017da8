# The transcripts, the order, stream and fault tests and the writer's unit
# tests built with ThreadSanitizer: the writer thread and the dialogue must
# share nothing but what they hand each other under the lock. The first
# finding fails the test that made it.
set -euo pipefail
rm -rf build/tsan
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake --workflow --preset tsan
