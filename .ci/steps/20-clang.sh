# The whole suite built with clang, warnings as errors.
set -euo pipefail
rm -rf build/clang
cmake --workflow --preset clang
