# The page in a real browser: tfo.html of the wasm build (step 25 built it)
# in Debian's chromium, headless, through playwright-core. Screenshots and
# the measurements are left in build/wasm/page-artifacts.
set -euo pipefail
[ -f build/wasm/tfo.html ] || cmake --workflow --preset wasm
ctest --preset wasm-browser
ls -l build/wasm/tfo.html build/wasm/page-artifacts
cat build/wasm/page-artifacts/measurements.json
