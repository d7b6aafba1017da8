// Time of helpful_changes, the changes that help most, over the distinct
// cases of each FILE given (its configuration lines decided one by one,
// comments, commands and rejected lines left out), and over a batch made
// here to cost the most: ten explicit local sides with every candidate
// there is, each beside 20,000 distant sides of its own. Run with
// --benchmark_repetitions=7 and read the _median rows, on one processor
// under taskset -c 0; the counters say how many distinct cases there were
// and whether the bound applied.
//
//   tfo_helpful_changes_bench [benchmark flags] FILE...

#include <benchmark/benchmark.h>

#include <bit>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/config_line.h"
#include "api/helpful_changes.h"
#include "api/side_key.h"
#include "tfo/tfo.h"

namespace {

struct PairHash {
  std::size_t operator()(
      const std::pair<std::uint64_t, std::uint64_t>& key) const {
    return std::hash<std::uint64_t>{}(key.first * 0x9E3779B97F4A7C15u ^
                                      key.second);
  }
};

// The distinct cases of `lines` by configuration, in the order first met.
struct Batch {
  std::vector<tfo::BatchCase> cases;
  std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, std::size_t,
                     PairHash>
      index_of;
  std::unordered_map<std::string, std::size_t> line_index;
};

void add_line(Batch& batch, const std::string& line) {
  const auto known = batch.line_index.find(line);
  if (known != batch.line_index.end()) {
    ++batch.cases[known->second].lines;
    return;
  }
  const tfo::CaseResult result = tfo::decide_case(line);
  if (!result.accepted) return;
  const auto key =
      std::make_pair(tfo::side_key(tfo::Side::local, result.local),
                     tfo::side_key(tfo::Side::distant, result.distant));
  const auto [at, added] = batch.index_of.try_emplace(key, batch.cases.size());
  if (added) {
    batch.cases.push_back({result.local, result.distant, result.outcome, 0});
  }
  ++batch.cases[at->second].lines;
  batch.line_index.emplace(line, at->second);
}

std::vector<tfo::BatchCase> cases_of_file(const char* name) {
  std::ifstream file(name, std::ios::binary);
  Batch batch;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(';') || line == "e" || line == "h") continue;
    add_line(batch, line);
  }
  return std::move(batch.cases);
}

std::string modes(unsigned set) {
  return tfo::mode_set_text(static_cast<std::uint8_t>(set));
}

// Ten explicit UMTS_AMR local sides with every mode in their SCS, MACS 8
// and OM y, each beside 20,000 explicit distant sides of `distant_type` that
// may modify too, none of them met twice: UMTS_AMR takes the decision's
// longest road; beside UMTS_AMR_2, TFO only in a single mode, each change of
// the local side betters few of them, so that few candidates can be given
// up early.
std::vector<tfo::BatchCase> costliest_cases(const std::string& distant_type) {
  Batch batch;
  std::uint64_t state = 0x32c;
  const auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (unsigned ACS :
       {0x01u, 0x03u, 0x07u, 0x0Fu, 0x1Fu, 0x3Fu, 0x7Fu, 0xFFu, 0x81u, 0xC3u}) {
    const std::string local_side = "UMTS_AMR " + modes(ACS) + " xxxxxxxx 8 y ";
    for (std::size_t added = 0; added < 20'000;) {
      const unsigned SCS = 1 + next() % 255;
      const unsigned distant = SCS & next();
      if (distant == 0) continue;
      const int count = std::popcount(distant);
      const int MACS = count + static_cast<int>(next() % (9 - count));
      const std::string line = local_side + distant_type + " " +
                               modes(distant) + " " + modes(SCS) + " " +
                               std::to_string(MACS) + " y";
      const std::size_t before = batch.cases.size();
      add_line(batch, line);
      if (batch.cases.size() > before) ++added;
    }
  }
  return std::move(batch.cases);
}

void changes_of(benchmark::State& state,
                const std::vector<tfo::BatchCase>* cases) {
  tfo::HelpfulChanges changes;
  for (auto _ : state) {
    changes = tfo::helpful_changes(*cases);
    benchmark::DoNotOptimize(changes);
  }
  state.counters["distinct"] = static_cast<double>(cases->size());
  state.counters["bounded"] = changes.bounded ? 1 : 0;
  if (!changes.bound.empty()) {
    static bool told = false;
    if (!told) std::cerr << changes.bound << '\n';
    told = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::vector<tfo::BatchCase>> batches;
  std::vector<std::string> names;
  batches.reserve(static_cast<std::size_t>(argc));
  for (int i = 1; i < argc; ++i) {
    batches.push_back(cases_of_file(argv[i]));
    names.push_back(argv[i]);
  }
  batches.push_back(costliest_cases("UMTS_AMR"));
  names.push_back("costliest");
  batches.push_back(costliest_cases("UMTS_AMR_2"));
  names.push_back("costliest_single_mode");
  for (std::size_t i = 0; i < batches.size(); ++i) {
    benchmark::RegisterBenchmark(names[i].c_str(), changes_of, &batches[i])
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
