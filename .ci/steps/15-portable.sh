# The portable build: every fast path on its plain way (no SSE2, bytes one
# at a time, the codec names by their list), under the whole unit suite and
# the transcript tests.
set -euo pipefail
rm -rf build/portable
cmake --workflow --preset portable
