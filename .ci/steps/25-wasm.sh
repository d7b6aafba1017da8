# The WebAssembly build: tfo.wasm and tfo_engine.wasm with Debian's clang 14,
# the transcripts and the examples run against tfo-wasm under node, and the
# page's engine (web/src/engine.js) under node's test runner.
set -euo pipefail
rm -rf build/wasm
cmake --workflow --preset wasm
ls -l build/wasm/src/tfo.wasm build/wasm/src/wasm/tfo_engine.wasm
