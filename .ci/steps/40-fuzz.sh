# Each libFuzzer target for about a minute from its seeds; any crash, leak,
# timeout or memory blow-up fails the step.
set -euo pipefail
rm -rf build/fuzz
cmake --workflow --preset fuzz
for target in dialogue line json summary; do
  fuzz/run.sh build/fuzz "$target" "${TFO_FUZZ_SECONDS:-60}"
done
