// Time of one suggest call, which decides every candidate on its record:
// fifteen numbers for a side given by number, up to 255 ACS with either OM
// flag for an explicit one, both sides together where one alone does not
// reach immediate TFO, another codec type for one side with each of its
// preferred configurations, and that with the other side changed too where
// no side alone reaches immediate TFO. Run with --benchmark_repetitions=10
// on a shared machine and read the _min rows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "tfo/tfo.h"

namespace {

double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void suggest_line(benchmark::State& state, const char* line,
                  std::size_t limit = tfo::kDefaultSuggestions) {
  std::size_t found = 0;
  for (auto _ : state) {
    found = tfo::suggest(line, limit).list.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["suggestions"] = static_cast<double>(found);
}

// Already at immediate TFO (FR-HR matching): one decision.
BENCHMARK_CAPTURE(suggest_line, help_text_explicit,
                  "FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
// Two explicit sides with MACS 4: 111 candidates for the local HR_AMR
// (56 ACS within six modes), 323 for the distant FR_AMR (162 within eight).
BENCHMARK_CAPTURE(suggest_line, both_explicit,
                  "HR_AMR -------x --xxxxxx 4 n FR_AMR -----x-- xxxxxxxx 4 n")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
// UMTS_AMR with MACS 8 and every mode in its SCS: 509 candidates, and 15
// numbers for the local side.
BENCHMARK_CAPTURE(suggest_line, umts_macs_8,
                  "UMTS_AMR_2 2 UMTS_AMR x--x-x-x xxxxxxxx 8 n")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
// Two such sides, the most a line can ask for: 2 x 509 candidates.
BENCHMARK_CAPTURE(
    suggest_line, two_umts_macs_8,
    "UMTS_AMR x--x-x-x xxxxxxxx 8 n UMTS_AMR x------- xxxxxxxx 8 n")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
// Two numbers where neither alone helps: 30 single changes, then 225 pairs.
BENCHMARK_CAPTURE(suggest_line, two_numbers, "UMTS_AMR 1 UMTS_AMR_2 8")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
// 509 candidates for each side, no one side alone at immediate TFO, so
// 259,081 pairs; another codec type for one side gives immediate TFO, so
// only 138 lines of another type, none with the other side changed. With
// ten asked for, a pair is no longer decided once ten of immediate TFO with
// fewer changes are kept.
constexpr const char* kWorstLine =
    "UMTS_AMR xx------ xxxxxxxx 8 n UMTS_AMR_2 ------xx xxxxxxxx 8 n";
BENCHMARK_CAPTURE(suggest_line, worst_line, kWorstLine)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
// The same with room for every better candidate: all 259,081 decided and
// the 69,152 better ones put into words.
BENCHMARK_CAPTURE(suggest_line, worst_line_all, kWorstLine, 100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
// The most candidates a line can have: as many pairs, and no side changed
// alone reaches immediate TFO in any codec type, so each of the 138 lines
// of another type is tried with every change of the other side as well:
// 70,242 more, 330,479 in all.
constexpr const char* kMostCandidates =
    "UMTS_AMR ---xx-x- xxxxxxxx 8 y UMTS_AMR_2 x-xxx-x- xxxxxxxx 8 n";
BENCHMARK_CAPTURE(suggest_line, most_candidates, kMostCandidates)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(suggest_line, most_candidates_all, kMostCandidates, 100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
// The slowest line with ten asked for of 100,000 pairs of explicit sides
// drawn at random: every mode in both SCS, few pairs at immediate TFO.
BENCHMARK_CAPTURE(
    suggest_line, slowest_drawn,
    "UMTS_AMR xxxxxxxx xxxxxxxx 8 n UMTS_AMR_2 x-xxx--x xxxxxxxx 8 n")
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
// Two types that never meet, by number: 30 single changes and 225 pairs
// in vain, then 152 lines of another type for one side.
BENCHMARK_CAPTURE(suggest_line, types_never_meet, "UMTS_AMR 3 FR_AMR 5")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
// No side changed alone reaches immediate TFO: 156 lines of another type,
// then 1,276 with the other side changed too.
BENCHMARK_CAPTURE(suggest_line, type_and_other_side,
                  "UMTS_AMR 8 UMTS_AMR ------x- ------x- 1 y")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
