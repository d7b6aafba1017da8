# The whole program (the tool, tfo-query, the engine's sources and the unit
# tests) linked with link-time optimisation, where g++ compares every
# definition of a name across the files: two different definitions of one
# name fail the link. On a fresh build tree.
set -euo pipefail
rm -rf build/odr
cmake --preset odr
cmake --build --preset odr
