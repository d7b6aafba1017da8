# A short run of the whole-process benchmark, so that the script and the
# Google Benchmark keep working. It reports figures and gates on none: this
# machine's timings say nothing about a shared CI host.
set -euo pipefail
RUNS=1 bench/run.sh 20000
SETTLE=1 RUNS=1 bench/run.sh 2000
build/bench/bench/tfo_core_bench --benchmark_min_time=0.05
build/bench/bench/tfo_suggest_bench --benchmark_min_time=0.05
