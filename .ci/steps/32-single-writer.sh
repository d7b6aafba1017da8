# The tool without the writer thread, as the WebAssembly build and a machine
# with one processor run it: every transcript, the order of both streams and
# the stream and fault tests, on a fresh build tree.
set -euo pipefail
rm -rf build/single-writer
cmake --workflow --preset single-writer
