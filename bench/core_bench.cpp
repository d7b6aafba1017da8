// Cost of one case inside the process: the line parsed, decided and its
// table formatted into the writer's buffer, whose sink only counts the bytes.
// parse_decide_format runs one case per iteration, so its time is the time
// per case; dialogue runs the whole dialogue over the same mix and reports
// per_case. Run with --benchmark_repetitions=10 on a shared machine and read
// the _min rows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/decision_context.h"
#include "config/line_parser.h"
#include "decision/decide_tfo.h"
#include "dialogue/dialogue.h"
#include "io/input.h"
#include "io/output.h"
#include "report/result_table.h"

namespace {

using tfo::DecisionContext;
using tfo::Output;

// On a shared machine the fastest of several repetitions is the figure least
// disturbed by other work.
double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

// A fixed mix: all three line forms, every kind of type pair, every
// combination of OM flags, and a few faulty lines.
constexpr std::string_view kLines[] = {
    "FR_AMR      12                       HR_AMR     10\n",
    "FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 n\n",
    "UMTS_AMR    x------- xxxxxxxx 1 n    UMTS_AMR_2 x------- xxxxxxxx 1 n\n",
    "UMTS_AMR_2  1                        HR_AMR     ---x-x-x --xxxxxx 3 n\n",
    "UMTS_AMR-WB 5                        FR_AMR-WB  0\n",
    "GSM_EFR     1                        GSM_EFR    1\n",
    "FR_AMR      1                        FR_AMR     1\n",
    "FR_AMR      ---x-x-x xxxxxxxx 4 y    FR_AMR     1\n",
    "FR_AMR      x------x xxxxxxxx 2 y    FR_AMR     x----x-- x----x-- 2 n\n",
    "FR_AMR      x--x-x-x xxxxxxxx 4 y    OHR_AMR    ---xxx-x xxxxxx-x 4 y\n",
    "HR_AMR      ---xxx-x --xxxxxx 4 y    FR_AMR     -x--xx-x xxxxxx-x 4 y\n",
    "UMTS_AMR    x--x-x-x x--x-x-x 4 y    UMTS_AMR_2 ---x-x-x ---x-x-x 3 y\n",
    "UMTS_AMR_2  2                        UMTS_AMR   ---x-x-x ---x-x-x 3 y\n",
    "OFR_AMR_WB  3                        UMTS_AMR_WB 5\n",
    "OFR_AMR-WB  2                        UMTS_AMR-WB 4\n",
    "UMTS_AMR    1                        FR_AMR     1\n",
    "GSM_FR      1                        FR_AMR     x--x-x-x xxxxxxxx 4 y\n",
    "FR_AMR      1                        FR_AMR_WB  0\n",
    "FR_AMR      x--x-x-x xxxxxxxx 5 y    HR_AMR     ---x-x-x --xxxxxx 3 n\n",
    "fr_amr      12                       HR_AMR     10\n",
};
constexpr std::size_t kLineCount = std::size(kLines);

int count_bytes(void* context, tfo::Stream, const char*, std::size_t size) {
  *static_cast<std::size_t*>(context) += size;
  return 0;
}

void parse_decide_format(benchmark::State& state) {
  std::size_t bytes = 0;
  auto output = std::make_unique<Output>();
  set_sink(*output, tfo::OutputSink{count_bytes, &bytes});
  DecisionContext context;
  std::size_t next = 0;
  for (auto _ : state) {
    context.oACS = 0;
    context.cSCS = 0;
    context.iACS = 0;
    std::string_view rejection =
        tfo::parse_configuration_line(kLines[next], context);
    if (rejection.empty()) {
      tfo::decide_TFO(context, *output);
      tfo::print_result_table(context, *output);
    } else {
      tfo::write_err(*output, rejection);
    }
    next = next + 1 == kLineCount ? 0 : next + 1;
  }
  tfo::flush_output(*output);
  benchmark::DoNotOptimize(bytes);
  state.counters["output_bytes_per_case"] = benchmark::Counter(
      static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(parse_decide_format)->ComputeStatistics("min", fastest);

// The same mix through the whole dialogue: input cut into lines, prompt,
// first token, separator and all.
struct MemoryText {
  std::string text;
  std::size_t position = 0;
};

long read_memory(void* context, char* buffer, std::size_t capacity) {
  auto* source = static_cast<MemoryText*>(context);
  std::size_t n = source->text.size() - source->position;
  if (n > capacity) n = capacity;
  std::memcpy(buffer, source->text.data() + source->position, n);
  source->position += n;
  return static_cast<long>(n);
}

void dialogue(benchmark::State& state) {
  constexpr int kRounds = 500;
  MemoryText source;
  for (int round = 0; round < kRounds; ++round) {
    for (std::string_view line : kLines) source.text += line;
  }
  std::size_t bytes = 0;
  auto input = std::make_unique<tfo::Input>();
  auto output = std::make_unique<Output>();
  for (auto _ : state) {
    source.position = 0;
    *input = tfo::Input{};
    input->source = tfo::InputSource{read_memory, &source};
    set_sink(*output, tfo::OutputSink{count_bytes, &bytes});
    tfo::run_dialogue(*input, *output);
  }
  benchmark::DoNotOptimize(bytes);
  const auto cases = static_cast<double>(kRounds * kLineCount);
  // Shown in seconds per case.
  state.counters["per_case"] =
      benchmark::Counter(cases, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}
BENCHMARK(dialogue)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
