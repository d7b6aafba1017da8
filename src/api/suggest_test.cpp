// suggest against a search written out plainly here: every line that
// changes one side of the case (every number from -1 to 16 for a side given
// by number, every ACS from 0 to 255 with either OM flag for an explicit
// one), decided, and kept when the console takes it with a better outcome.
// suggest must find exactly those, best first; and where none exists on a
// line of two numbers, exactly the lines that change both numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tfo/tfo.h"

namespace tfo {
namespace {

using enum Outcome;

// One side of a case as the test writes it out.
struct Side {
  std::string type;
  int number = -1;  // -1: explicit
  int ACS = 0;
  int SCS = 0;
  int MACS = 0;
  char OM = 'n';
};

Side number(std::string type, int n) { return {std::move(type), n}; }
Side sets(std::string type, int ACS, int SCS, int MACS, char OM) {
  return {std::move(type), -1, ACS, SCS, MACS, OM};
}

std::string modes(int set) {
  std::string text;
  for (int bit = 7; bit >= 0; --bit) text += (set >> bit & 1) ? 'x' : '-';
  return text;
}

std::string text(const Side& side) {
  if (side.number >= 0) {
    return side.type + " " + std::to_string(side.number);
  }
  return side.type + " " + modes(side.ACS) + " " + modes(side.SCS) + " " +
         std::to_string(side.MACS) + " " + side.OM;
}

int bits(int set) {
  int n = 0;
  for (; set != 0; set >>= 1) n += set & 1;
  return n;
}

// What the test holds a suggestion to: its line, outcome and change count.
using Found = std::tuple<std::string, Outcome, int>;

// The lines of `side` changed as suggest may change it, with their counts.
std::vector<std::pair<Side, int>> changed(const Side& side) {
  std::vector<std::pair<Side, int>> all;
  if (side.number >= 0) {
    for (int n = -1; n <= 16; ++n) {
      if (n != side.number) all.push_back({number(side.type, n), 1});
    }
    return all;
  }
  for (char OM : {'n', 'y'}) {
    for (int ACS = 0; ACS < 256; ++ACS) {
      int count = bits(ACS ^ side.ACS) + (OM != side.OM);
      if (count == 0) continue;
      all.push_back({sets(side.type, ACS, side.SCS, side.MACS, OM), count});
    }
  }
  return all;
}

void keep_if_better(const std::string& line, int count, Outcome than,
                    std::set<Found>& found) {
  CaseResult r = decide_case(line);
  if (r.accepted && r.outcome < than) found.insert({line, r.outcome, count});
}

std::set<Found> plain_search(const Side& local, const Side& distant) {
  const Outcome own = decide_case(text(local) + " " + text(distant)).outcome;
  std::set<Found> found;
  for (const auto& [side, count] : changed(local)) {
    keep_if_better(text(side) + " " + text(distant), count, own, found);
  }
  for (const auto& [side, count] : changed(distant)) {
    keep_if_better(text(local) + " " + text(side), count, own, found);
  }
  if (found.empty() && local.number >= 0 && distant.number >= 0) {
    for (const auto& [l, l_count] : changed(local)) {
      for (const auto& [d, d_count] : changed(distant)) {
        keep_if_better(text(l) + " " + text(d), l_count + d_count, own, found);
      }
    }
  }
  return found;
}

struct SearchRow {
  const char* name;
  Side local;
  Side distant;
};

TEST(Suggest, NothingBetterIsMissed) {
  const SearchRow rows[] = {
      {"various reasons, two numbers", number("FR_AMR", 0),
       number("FR_AMR", 2)},
      {"mismatch resolution, distant explicit", number("FR_AMR", 1),
       sets("FR_AMR", 0x14, 0xFF, 2, 'y')},
      {"then optimisation", number("FR_AMR", 1),
       sets("FR_AMR", 0x15, 0xFF, 4, 'y')},
      {"after change, both explicit", sets("FR_AMR", 0x81, 0xFF, 2, 'y'),
       sets("FR_AMR", 0x84, 0x84, 2, 'n')},
      {"the help text's explicit line", sets("FR_AMR", 0x95, 0xFF, 4, 'y'),
       sets("HR_AMR", 0x15, 0x3F, 3, 'n')},
      {"HR_AMR may not take the highest modes",
       sets("HR_AMR", 0x01, 0x3F, 4, 'n'), sets("FR_AMR", 0x04, 0xFF, 4, 'n')},
      {"single modes, two numbers", number("UMTS_AMR", 2),
       number("UMTS_AMR_2", 4)},
      {"single modes, both adapt", sets("UMTS_AMR", 0x95, 0x95, 4, 'y'),
       sets("UMTS_AMR_2", 0x15, 0x15, 3, 'y')},
      {"single modes, two numbers at once", number("UMTS_AMR", 1),
       number("UMTS_AMR_2", 8)},
      {"single modes, MACS 8", number("UMTS_AMR_2", 2),
       sets("UMTS_AMR", 0x95, 0xFF, 8, 'n')},
      {"wideband, local modifies", number("OFR_AMR-WB", 1),
       number("UMTS_AMR-WB", 4)},
      {"no TFO pair", number("UMTS_AMR", 1), number("FR_AMR", 1)},
      {"an explicit GSM side", number("FR_AMR", 1),
       sets("GSM_FR", 0, 0, 1, 'n')},
  };
  for (const SearchRow& row : rows) {
    const std::string line = text(row.local) + " " + text(row.distant);
    SCOPED_TRACE(std::string(row.name) + ": " + line);
    const std::set<Found> expected = plain_search(row.local, row.distant);
    const Suggestions all = suggest(line, 100000);
    ASSERT_TRUE(all.accepted);
    std::set<Found> got;
    for (const Suggestion& s : all.list) {
      got.insert({s.line, s.outcome, s.changes});
    }
    EXPECT_EQ(got.size(), all.list.size()) << "a line suggested twice";
    EXPECT_EQ(got, expected);
    // Best first: by outcome, then by the number of changes.
    EXPECT_TRUE(std::is_sorted(all.list.begin(), all.list.end(),
                               [](const Suggestion& a, const Suggestion& b) {
                                 return std::tie(a.outcome, a.changes) <
                                        std::tie(b.outcome, b.changes);
                               }));
    // The default limit keeps the first ten of them.
    const Suggestions top = suggest(line);
    ASSERT_EQ(top.list.size(), std::min<std::size_t>(10, all.list.size()));
    for (std::size_t i = 0; i < top.list.size(); ++i) {
      EXPECT_EQ(top.list[i].line, all.list[i].line) << i;
    }
  }
}

// A rejected line gives the errors decide_case gives; a case at immediate
// TFO has nothing to improve.
TEST(Suggest, RejectedLinesAndImmediateCases) {
  for (const char* line :
       {"FR_AMR 16 HR_AMR 1", "FR_AMR 1 FR_AMR xx------ xxxxxxxx 1 n",
        "FR_AMR x------- xxxxxxxx 1 n FR_AMR 1", ""}) {
    SCOPED_TRACE(line);
    const Suggestions s = suggest(line);
    EXPECT_FALSE(s.accepted);
    EXPECT_EQ(s.errors, decide_case(line).errors);
    EXPECT_NE(s.errors, "");
    EXPECT_TRUE(s.list.empty());
  }
  const Suggestions too_long = suggest(std::string(300, 'x'));
  EXPECT_FALSE(too_long.accepted);
  EXPECT_EQ(too_long.errors, "tfo: line longer than 253 characters\n");

  for (const char* line :
       {"FR_AMR 12 HR_AMR 10", "GSM_EFR 1 GSM_EFR 1",
        "FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n"}) {
    SCOPED_TRACE(line);
    const Suggestions s = suggest(line);
    EXPECT_TRUE(s.accepted);
    EXPECT_EQ(s.errors, "");
    EXPECT_TRUE(s.list.empty());
  }
}

// 4.75 alone against 5.90 alone: either side taking the other's mode gives
// equal ACS at once, the local side first as it comes first on the line;
// other numbers follow. A limit keeps the first of the same list.
TEST(Suggest, TheNearestFirstAndTheLimit) {
  const Suggestions s = suggest("FR_AMR 0 FR_AMR 2", 100);
  ASSERT_TRUE(s.accepted);
  ASSERT_GE(s.list.size(), 3U);
  EXPECT_EQ(s.list[0].line, "FR_AMR 2 FR_AMR 2");
  EXPECT_EQ(s.list[0].change, "local: 0 → 2");
  EXPECT_EQ(s.list[0].verdict_id, Verdict::same_acs);
  EXPECT_EQ(s.list[0].verdict,
            "Immediate TFO on iACS; no further optimisation\n\n");
  EXPECT_EQ(s.list[0].outcome, immediate);
  EXPECT_EQ(s.list[0].changes, 1);
  EXPECT_EQ(s.list[1].line, "FR_AMR 0 FR_AMR 0");
  EXPECT_EQ(s.list[1].change, "distant: 2 → 0");
  EXPECT_EQ(s.list[1].verdict_id, Verdict::same_acs);

  for (std::size_t limit : {0, 1, 3}) {
    const Suggestions first = suggest("FR_AMR 0 FR_AMR 2", limit);
    ASSERT_EQ(first.list.size(), limit);
    for (std::size_t i = 0; i < limit; ++i) {
      EXPECT_EQ(first.list[i].line, s.list[i].line);
    }
  }
}

// An explicit side's change names the modes added and removed and the OM
// flag; the line keeps the other side as it was.
TEST(Suggest, ExplicitChangesInWords) {
  const Suggestions s = suggest("FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 4 y", 100);
  ASSERT_TRUE(s.accepted);
  std::set<std::pair<std::string, std::string>> found;
  for (const Suggestion& one : s.list) found.insert({one.line, one.change});
  // 12.2 added makes the distant ACS equal to FR_AMR 1's; without OM the
  // distant side stays on the lower part, which is TFO at once.
  EXPECT_TRUE(found.count(
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx 4 y", "distant ACS: + 12.2"}));
  EXPECT_TRUE(found.count(
      {"FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 4 n", "distant OM: y → n"}));
  EXPECT_TRUE(found.count({"FR_AMR 1 FR_AMR -----x-x xxxxxxxx 4 n",
                           "distant ACS: − 7.40, distant OM: y → n"}));
}

}  // namespace
}  // namespace tfo
