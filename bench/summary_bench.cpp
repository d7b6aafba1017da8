// The summary of whole files in the test process, its two parts timed
// apart: the counts (reading, deciding each distinct case once and counting
// every line) and the changes that help most (summary_finish).
//
//   tfo_summary_bench RUNS FILE...
//
// Each FILE is read into memory first and fed in blocks of 64 KiB, as
// tfo-query summary reads it. Prints, for each FILE, the medians of RUNS
// runs in seconds: "FILE counts S changes S lines N distinct N".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "api/batch_summary.h"

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tfo_summary_bench RUNS FILE...\n");
    return 2;
  }
  int runs = std::max(1, std::atoi(argv[1]));
  for (int arg = 2; arg < argc; ++arg) {
    std::ifstream file(argv[arg], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)),
                      std::istreambuf_iterator<char>());
    std::vector<double> counts, changes;
    std::uint64_t lines = 0;
    std::size_t distinct = 0;
    for (int run = 0; run < runs; ++run) {
      tfo::BatchSummary summary;
      auto start = std::chrono::steady_clock::now();
      tfo::summary_start_file(summary, argv[arg]);
      for (std::size_t at = 0; at < bytes.size(); at += tfo::kInputBlockSize) {
        tfo::summary_feed(
            summary, std::string_view(bytes).substr(at, tfo::kInputBlockSize));
      }
      tfo::summary_end_file(summary);
      counts.push_back(seconds_since(start));
      start = std::chrono::steady_clock::now();
      tfo::summary_finish(summary);
      changes.push_back(seconds_since(start));
      lines = summary.lines;
      distinct = summary.distinct.size();
    }
    std::printf("%s counts %.3f changes %.3f lines %llu distinct %zu\n",
                argv[arg], median(counts), median(changes),
                static_cast<unsigned long long>(lines), distinct);
  }
  return 0;
}
