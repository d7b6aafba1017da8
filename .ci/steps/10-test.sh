# The README's test command, with warnings as errors, on a fresh build tree.
set -euo pipefail
rm -rf build/dev
CXXFLAGS=-Werror cmake --workflow --preset test
