// helpful_changes against cases worked out by hand, and against a plain
// search written out here: every side configuration counted by its text,
// every candidate the suggestion search tries for one side put into a line
// beside each partner and decided through decide_case, the winner picked by
// plain comparisons.

#include "api/helpful_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "api/config_line.h"
#include "api/side_key.h"
#include "api/side_variants.h"
#include "api/type_variants.h"
#include "xorshift.h"

namespace tfo {
namespace {

using enum Outcome;
using Counts = std::array<std::uint64_t, 4>;

// A line of a batch and how many times it comes.
struct Lines {
  std::string line;
  std::uint64_t times = 1;
};

// The distinct cases of `lines`, in the order first met: two lines are one
// case where both sides are the same configuration, however spelt.
std::vector<BatchCase> batch_of(const std::vector<Lines>& lines) {
  std::vector<BatchCase> cases;
  std::map<std::string, std::size_t> index_of;
  for (const Lines& line : lines) {
    const CaseResult result = decide_case(line.line);
    EXPECT_TRUE(result.accepted) << line.line;
    if (!result.accepted) continue;
    const std::string key = config_line(result.local, result.distant);
    const auto [at, added] = index_of.try_emplace(key, cases.size());
    if (added) {
      cases.push_back({result.local, result.distant, result.outcome, 0});
    }
    cases[at->second].lines += line.times;
  }
  return cases;
}

// What a change is held to, the configurations in their text.
struct Expected {
  Side side;
  std::string config;
  std::uint64_t cases = 0;
  std::uint64_t short_of_immediate = 0;
  std::string replacement;  // "" where none is found
  std::string change;
  Counts before{};
  Counts after{};
  std::uint64_t better = 0;
  std::uint64_t worse = 0;
  std::vector<std::size_t> better_cases;
  std::vector<std::size_t> worse_cases;
  std::size_t judged = 0;
  std::size_t distinct = 0;
};

Expected seen(const HelpfulChange& change) {
  return {change.side,
          side_text(change.config),
          change.cases,
          change.short_of_immediate,
          change.found ? side_text(change.replacement) : "",
          change.change,
          change.before,
          change.after,
          change.better,
          change.worse,
          change.better_cases,
          change.worse_cases,
          change.judged,
          change.distinct};
}

bool operator==(const Expected& a, const Expected& b) {
  const auto fields = [](const Expected& e) {
    return std::tie(e.side, e.config, e.cases, e.short_of_immediate,
                    e.replacement, e.change, e.before, e.after, e.better,
                    e.worse, e.better_cases, e.worse_cases, e.judged,
                    e.distinct);
  };
  return fields(a) == fields(b);
}

std::ostream& operator<<(std::ostream& out, const Expected& e) {
  const auto counts = [&](const Counts& c) {
    out << '[' << c[0] << ' ' << c[1] << ' ' << c[2] << ' ' << c[3] << ']';
  };
  const auto list = [&](const std::vector<std::size_t>& l) {
    out << '{';
    for (std::size_t i : l) out << ' ' << i;
    out << " }";
  };
  out << side_name(e.side) << ' ' << e.config << " cases " << e.cases
      << " short " << e.short_of_immediate << " -> '" << e.replacement << "' '"
      << e.change << "' before ";
  counts(e.before);
  out << " after ";
  counts(e.after);
  out << " better " << e.better << ' ';
  list(e.better_cases);
  out << " worse " << e.worse << ' ';
  list(e.worse_cases);
  return out << " judged " << e.judged << " of " << e.distinct;
}

std::vector<Expected> seen(const HelpfulChanges& changes) {
  std::vector<Expected> all;
  for (const HelpfulChange& change : changes.list) all.push_back(seen(change));
  return all;
}

// A batch and its changes, worked out by hand, each change as the test
// prints it.
struct Batch {
  const char* what;
  std::vector<Lines> lines;
  std::vector<std::string> changes;
};

std::vector<std::string> printed(const HelpfulChanges& changes) {
  std::vector<std::string> all;
  for (const HelpfulChange& change : changes.list) {
    std::ostringstream text;
    text << seen(change);
    all.push_back(text.str());
  }
  return all;
}

// Side configurations of no line short of immediate TFO are left out; of
// two with as many such lines, the local side of a case goes before its
// distant side.
const std::vector<Batch>& hand_batches() {
  static const std::vector<Batch> batches = {
      {"GSM types meet only their own: the local GSM_EFR side turned into "
       "GSM_FR gives the three lines against GSM_FR immediate TFO and loses "
       "the two against GSM_EFR, still better than GSM_HR's one; each "
       "distant side is bettered by GSM_EFR, the type of its partner",
       {{"GSM_EFR 0 GSM_FR 0", 3},
        {"GSM_EFR 0 GSM_HR 0", 1},
        {"GSM_EFR 0 GSM_EFR 0", 2}},
       {"local GSM_EFR 0 cases 6 short 4 -> 'GSM_FR 0' 'local type: GSM_EFR "
        "\u2192 GSM_FR, number 0' before [2 0 0 4] after [3 0 0 3] better 3 "
        "{ 0 } worse 2 { 2 } judged 3 of 3",
        "distant GSM_FR 0 cases 3 short 3 -> 'GSM_EFR 0' 'distant type: "
        "GSM_FR \u2192 GSM_EFR, number 0' before [0 0 0 3] after [3 0 0 0] "
        "better 3 { 0 } worse 0 { } judged 1 of 1",
        "distant GSM_HR 0 cases 1 short 1 -> 'GSM_EFR 0' 'distant type: "
        "GSM_HR \u2192 GSM_EFR, number 0' before [0 0 0 1] after [1 0 0 0] "
        "better 1 { 1 } worse 0 { } judged 1 of 1"}},
      {"UMTS_AMR never meets HR_AMR: the local side takes HR_AMR with its "
       "number, the first of the changes of one step that reach immediate "
       "TFO; the distant HR_AMR 3 would reach it beside UMTS_AMR as "
       "UMTS_AMR 3 too, tried earlier, but that loses the line beside "
       "HR_AMR 3, which UMTS_AMR_2 3 keeps",
       {{"UMTS_AMR 3 HR_AMR 3", 2}, {"HR_AMR 3 HR_AMR 3", 1}},
       {"local UMTS_AMR 3 cases 2 short 2 -> 'HR_AMR 3' 'local type: "
        "UMTS_AMR \u2192 HR_AMR, number 3' before [0 0 0 2] after [2 0 0 0] "
        "better 2 { 0 } worse 0 { } judged 1 of 1",
        "distant HR_AMR 3 cases 3 short 2 -> 'UMTS_AMR_2 3' 'distant type: "
        "HR_AMR \u2192 UMTS_AMR_2, number 3' before [1 0 0 2] after [3 0 0 0] "
        "better 2 { 0 } worse 0 { } judged 2 of 2"}},
      {"every case at immediate TFO: nothing to better",
       {{"FR_AMR 12 HR_AMR 10", 4}, {"GSM_FR 3 GSM_FR 3", 1}},
       {}},
      {"no case", {}, {}},
  };
  return batches;
}

TEST(HelpfulChanges, WorkedOutByHand) {
  for (const Batch& batch : hand_batches()) {
    SCOPED_TRACE(batch.what);
    const HelpfulChanges changes = helpful_changes(batch_of(batch.lines));
    EXPECT_EQ(printed(changes), batch.changes);
    EXPECT_FALSE(changes.bounded);
    EXPECT_EQ(changes.bound, "");
  }
}

// Within a bound the candidates are judged over the most frequent cases
// alone, and the replacement so chosen is counted over every case. Judged
// over all three partners, GSM_FR betters four lines (two of them under
// another number, which is another case); judged over the most frequent
// one or two, GSM_HR betters three. GSM_EFR 0 on the local side has 91
// candidates: the numbers of the nine other types that take them (9 of
// HR_AMR, 16 of each other narrow-band type, 2 of each fixed wideband type,
// 6 of each adaptive one) and the two other GSM types.
TEST(HelpfulChanges, BoundedToTheMostFrequentCases) {
  const std::vector<BatchCase> cases = batch_of({{"GSM_EFR 0 GSM_HR 0", 3},
                                                 {"GSM_EFR 0 GSM_FR 0", 2},
                                                 {"GSM_EFR 0 GSM_FR 1", 2}});
  ASSERT_EQ(side_variants(cases[0].local, Side::local).size() +
                type_variants(cases[0].local, Side::local, true).size(),
            91u);
  const std::string to_fr =
      "local GSM_EFR 0 cases 7 short 7 -> 'GSM_FR 0' 'local type: GSM_EFR "
      "\u2192 GSM_FR, number 0' before [0 0 0 7] after [4 0 0 3] better 4 "
      "{ 1 2 } worse 0 { } judged ";
  const std::string to_hr =
      "local GSM_EFR 0 cases 7 short 7 -> 'GSM_HR 0' 'local type: GSM_EFR "
      "\u2192 GSM_HR, number 0' before [0 0 0 7] after [3 0 0 4] better 3 "
      "{ 0 } worse 0 { } judged ";
  struct Bound {
    std::size_t decisions;
    std::string change;
    const char* words;
  };
  const Bound bounds[] = {
      {1'000'000, to_fr + "3 of 3", ""},
      {273, to_fr + "3 of 3", ""},
      {272, to_hr + "2 of 3",
       "candidates judged within 272 decisions for each configuration, the "
       "most frequent distinct cases first: 2 of 3 for local GSM_EFR 0"},
      {91, to_hr + "1 of 3",
       "candidates judged within 91 decisions for each configuration, the "
       "most frequent distinct cases first: 1 of 3 for local GSM_EFR 0"},
      {1, to_hr + "1 of 3",
       "candidates judged within 1 decisions for each configuration, the "
       "most frequent distinct cases first: 1 of 3 for local GSM_EFR 0"},
  };
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.decisions);
    const HelpfulChanges changes = helpful_changes(cases, 1, bound.decisions);
    EXPECT_EQ(printed(changes), std::vector<std::string>{bound.change});
    EXPECT_EQ(changes.bounded, *bound.words != '\0');
    EXPECT_EQ(changes.bound, bound.words);
  }
}

// The figures of the words are grouped by thousands: 1,200 distinct cases
// of GSM_EFR 0 beside explicit UMTS_AMR sides, each of its 91 candidates
// judged over 1,100 of them.
TEST(HelpfulChanges, BoundWordsGroupThousands) {
  std::vector<Lines> lines;
  for (unsigned SCS = 1; lines.size() < 1200; ++SCS) {
    for (unsigned ACS = SCS; ACS != 0 && lines.size() < 1200;
         ACS = (ACS - 1) & SCS) {
      lines.push_back({"GSM_EFR 0 UMTS_AMR " +
                       mode_set_text(static_cast<std::uint8_t>(ACS)) + " " +
                       mode_set_text(static_cast<std::uint8_t>(SCS)) + " 8 n"});
    }
  }
  const std::vector<BatchCase> cases = batch_of(lines);
  ASSERT_EQ(cases.size(), 1200u);
  const HelpfulChanges changes = helpful_changes(cases, 1, 91 * 1100);
  EXPECT_EQ(changes.bound,
            "candidates judged within 100,100 decisions for each "
            "configuration, the most frequent distinct cases first: 1,100 of "
            "1,200 for local GSM_EFR 0");
}

// --- The plain search ----------------------------------------------------

// A side configuration of the batch, known by its side and text.
struct PlainConfig {
  Side side;
  std::string text;
  SideConfig config;
  std::uint64_t lines = 0;
  std::uint64_t short_lines = 0;
};

const SideConfig& side_of(const BatchCase& batch_case, Side which) {
  return which == Side::local ? batch_case.local : batch_case.distant;
}

// The line of `batch_case` with its `which` side replaced.
std::string line_with(const BatchCase& batch_case, Side which,
                      const SideConfig& replacement) {
  return which == Side::local ? config_line(replacement, batch_case.distant)
                              : config_line(batch_case.local, replacement);
}

// `decisions`: the most a configuration's candidates may be judged with,
// candidates times cases; beyond it they are judged over its most frequent
// cases alone.
std::vector<Expected> plain_changes(const std::vector<BatchCase>& cases,
                                    std::size_t top,
                                    std::size_t decisions = SIZE_MAX) {
  std::vector<PlainConfig> configs;
  for (const BatchCase& batch_case : cases) {
    for (Side which : {Side::local, Side::distant}) {
      const SideConfig& config = side_of(batch_case, which);
      const std::string text = side_text(config);
      auto at = std::find_if(configs.begin(), configs.end(),
                             [&](const PlainConfig& c) {
                               return c.side == which && c.text == text;
                             });
      if (at == configs.end()) {
        configs.push_back({which, text, config});
        at = configs.end() - 1;
      }
      at->lines += batch_case.lines;
      if (batch_case.outcome != immediate) at->short_lines += batch_case.lines;
    }
  }
  std::erase_if(configs,
                [](const PlainConfig& c) { return c.short_lines == 0; });
  std::stable_sort(configs.begin(), configs.end(),
                   [](const PlainConfig& a, const PlainConfig& b) {
                     return a.short_lines > b.short_lines;
                   });
  if (configs.size() > top) configs.resize(top);

  std::vector<Expected> all;
  for (const PlainConfig& config : configs) {
    Expected change;
    change.side = config.side;
    change.config = config.text;
    change.cases = config.lines;
    change.short_of_immediate = config.short_lines;
    std::vector<std::size_t> mine;
    bool numbered_local = true;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (side_of(cases[i], config.side).given != config.config.given ||
          side_text(side_of(cases[i], config.side)) != config.text) {
        continue;
      }
      mine.push_back(i);
      change.before[static_cast<std::size_t>(cases[i].outcome)] +=
          cases[i].lines;
      numbered_local = numbered_local && cases[i].local.given == Given::number;
    }
    change.after = change.before;
    std::vector<SideVariant> candidates =
        side_variants(config.config, config.side);
    const std::size_t within = candidates.size();
    for (SideVariant& variant :
         type_variants(config.config, config.side, numbered_local)) {
      candidates.push_back(std::move(variant));
    }
    std::vector<std::size_t> judged = mine;
    std::stable_sort(judged.begin(), judged.end(),
                     [&](std::size_t a, std::size_t b) {
                       return cases[a].lines > cases[b].lines;
                     });
    if (candidates.size() * judged.size() > decisions) {
      judged.resize(std::max<std::size_t>(1, decisions / candidates.size()));
    }
    change.judged = judged.size();
    change.distinct = mine.size();
    // The best so far: its better and worse lines, then its rank.
    std::tuple<std::uint64_t, std::uint64_t, bool, int, std::size_t> best{};
    std::size_t winner = candidates.size();
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      std::uint64_t better = 0;
      std::uint64_t worse = 0;
      for (std::size_t i : judged) {
        const std::string line =
            line_with(cases[i], config.side, candidates[k].config);
        const CaseResult result = decide_case(line);
        EXPECT_TRUE(result.accepted) << line;
        if (result.outcome < cases[i].outcome) better += cases[i].lines;
        if (result.outcome > cases[i].outcome) worse += cases[i].lines;
      }
      if (better == 0) continue;
      const auto rank = std::make_tuple(better, worse, k >= within,
                                        candidates[k].change.count, k);
      const bool wins =
          winner == candidates.size() || better > std::get<0>(best) ||
          (better == std::get<0>(best) &&
           std::make_tuple(worse, k >= within, candidates[k].change.count, k) <
               std::make_tuple(std::get<1>(best), std::get<2>(best),
                               std::get<3>(best), std::get<4>(best)));
      if (wins) {
        best = rank;
        winner = k;
      }
    }
    if (winner < candidates.size()) {
      change.replacement = side_text(candidates[winner].config);
      change.change = candidates[winner].change.text;
      change.after = {};
      for (std::size_t i : mine) {
        const Outcome outcome =
            decide_case(
                line_with(cases[i], config.side, candidates[winner].config))
                .outcome;
        change.after[static_cast<std::size_t>(outcome)] += cases[i].lines;
        if (outcome < cases[i].outcome) {
          change.better += cases[i].lines;
          change.better_cases.push_back(i);
        }
        if (outcome > cases[i].outcome) {
          change.worse += cases[i].lines;
          change.worse_cases.push_back(i);
        }
      }
    }
    all.push_back(change);
  }
  return all;
}

// A side of a random line, drawn from a few so that they recur: a number of
// the type (some of them refused), or explicit sets within a small SCS.
std::string random_side(testing::Xorshift& random, bool explicit_side) {
  constexpr const char* kTypes[] = {
      "HR_AMR",    "FR_AMR",     "UMTS_AMR",    "UMTS_AMR_2", "OHR_AMR",
      "FR_AMR-WB", "OFR_AMR-WB", "UMTS_AMR-WB", "GSM_EFR",    "GSM_HR"};
  constexpr const char* kNarrow[] = {"HR_AMR",     "FR_AMR",  "UMTS_AMR",
                                     "UMTS_AMR_2", "OHR_AMR", "GSM_FR"};
  if (!explicit_side) {
    return std::string(kTypes[testing::next_below(random, std::size(kTypes))]) +
           " " + std::to_string(testing::next_below(random, 16));
  }
  constexpr int kScs[] = {0x0D, 0x15, 0x25, 0x1C};
  const int SCS = kScs[testing::next_below(random, std::size(kScs))];
  int ACS = 0;
  while (ACS == 0)
    ACS = static_cast<int>(testing::next_below(random, 256)) & SCS;
  const std::string macs = std::to_string(3);
  const char* om = testing::next_below(random, 2) == 0 ? "n" : "y";
  return std::string(kNarrow[testing::next_below(random, std::size(kNarrow))]) +
         " " + mode_set_text(static_cast<std::uint8_t>(ACS)) + " " +
         mode_set_text(static_cast<std::uint8_t>(SCS)) + " " + macs + " " + om;
}

TEST(HelpfulChanges, AsThePlainSearchOverTheBatchesWorkedOutByHand) {
  for (const Batch& batch : hand_batches()) {
    SCOPED_TRACE(batch.what);
    const std::vector<BatchCase> cases = batch_of(batch.lines);
    EXPECT_EQ(seen(helpful_changes(cases)), plain_changes(cases, 10));
  }
}

TEST(HelpfulChanges, AsThePlainSearchOverRandomBatches) {
  testing::Xorshift random{0x32c};
  for (int batch = 0; batch < 3; ++batch) {
    // A few sides of each kind, so that each stands in several cases.
    std::vector<std::string> numbered;
    std::vector<std::string> explicit_sides;
    for (int i = 0; i < 6; ++i) numbered.push_back(random_side(random, false));
    for (int i = 0; i < 6; ++i) {
      explicit_sides.push_back(random_side(random, true));
    }
    std::vector<Lines> lines;
    while (lines.size() < 100) {
      const std::size_t form = testing::next_below(random, 3);
      const auto pick = [&](const std::vector<std::string>& from) {
        return from[testing::next_below(random, from.size())];
      };
      const std::string local =
          form < 2 ? pick(numbered) : pick(explicit_sides);
      const std::string distant =
          form == 0 ? pick(numbered) : pick(explicit_sides);
      const std::string line = local + " " + distant;
      if (!decide_case(line).accepted) continue;
      lines.push_back({line, 1 + testing::next_below(random, 4)});
    }
    const std::vector<BatchCase> cases = batch_of(lines);
    SCOPED_TRACE(batch);
    for (std::size_t top : {1u, 10u}) {
      EXPECT_EQ(seen(helpful_changes(cases, top)), plain_changes(cases, top));
    }
    // Bounded so that most configurations are judged over some of their
    // cases alone.
    for (std::size_t decisions : {1000u, 300u}) {
      const HelpfulChanges changes = helpful_changes(cases, 10, decisions);
      const std::vector<Expected> plain = plain_changes(cases, 10, decisions);
      EXPECT_EQ(seen(changes), plain);
      EXPECT_EQ(changes.bounded,
                std::any_of(plain.begin(), plain.end(), [](const Expected& e) {
                  return e.judged < e.distinct;
                }));
    }
  }
}

}  // namespace
}  // namespace tfo
