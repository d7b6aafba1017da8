// suggest against a search written out plainly here, every candidate
// decided through decide_case: every line that changes one side of the case
// (every number from -1 to 16 for a side given by number, every ACS from 0
// to 255 with its OM flag, then with the other, for an explicit one); whenever
// none of them gives immediate TFO, every pair of such changes; then every
// line with another codec type for one side (its sets carried over for an
// explicit side, and every number of the type from -1 to 16, written out as
// sets where the line has no form for a number; a GSM type with the side's
// own configuration only); and whenever no line of one side changed alone
// gives immediate TFO, each of these with a change of the other side within
// its type. Kept is what the console takes with a better outcome, in the
// order tried; suggest must give exactly those, best first, a change of
// codec type after every change within the types of the same outcome.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
  bool by_number = true;
  std::int64_t number = 0;
  int ACS = 0;
  int SCS = 0;
  int MACS = 0;
  char OM = 'n';
};

Side number(std::string type, std::int64_t n) {
  return {std::move(type), true, n};
}
Side sets(std::string type, int ACS, int SCS, int MACS, char OM) {
  return {std::move(type), false, 0, ACS, SCS, MACS, OM};
}

std::string modes(int set) {
  std::string text;
  for (int bit = 7; bit >= 0; --bit) text += (set >> bit & 1) ? 'x' : '-';
  return text;
}

std::string text(const Side& side) {
  if (side.by_number) return side.type + " " + std::to_string(side.number);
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

// A line tried, with its change count.
using Changed = std::pair<Side, int>;

// The lines of `side` changed as suggest may change it, with their counts.
std::vector<Changed> changed(const Side& side) {
  std::vector<Changed> all;
  if (side.by_number) {
    for (int n = -1; n <= 16; ++n) {
      if (n != side.number) all.push_back({number(side.type, n), 1});
    }
    return all;
  }
  for (char OM : {side.OM, side.OM == 'y' ? 'n' : 'y'}) {
    for (int ACS = 0; ACS < 256; ++ACS) {
      int count = bits(ACS ^ side.ACS) + (OM != side.OM);
      if (count == 0) continue;
      all.push_back({sets(side.type, ACS, side.SCS, side.MACS, OM), count});
    }
  }
  return all;
}

// The printed names of the codec types, in their order.
constexpr const char* kTypes[] = {
    "HR_AMR",      "FR_AMR",    "UMTS_AMR",   "UMTS_AMR_2",
    "OHR_AMR",     "FR_AMR-WB", "OHR_AMR-WB", "OFR_AMR-WB",
    "UMTS_AMR-WB", "GSM_EFR",   "GSM_FR",     "GSM_HR",
};

bool is_gsm(const std::string& type) { return type.starts_with("GSM_"); }

// A type's printed name for any name the console takes for it.
std::string printed(std::string type) {
  if (type == "UMTS_AMR2") return "UMTS_AMR_2";
  const std::size_t wb = type.find("_WB");
  if (wb != std::string::npos) type[wb] = '-';
  return type;
}

bool takes(const std::string& line) { return decide_case(line).accepted; }

// The lines of `side` with another codec type, with their counts: 1 for the
// type, 1 more where its number or sets are not its own. The distant side
// of two explicit sides stays explicit (`as_number` false): it takes the
// sets of each preferred configuration instead of the number, unless they
// are its own sets carried over.
std::vector<Changed> other_types(const Side& side, const Side& other,
                                 bool local, bool as_number) {
  std::vector<Changed> all;
  const auto line = [&](const Side& changed) {
    return local ? text(changed) + " " + text(other)
                 : text(other) + " " + text(changed);
  };
  for (const char* type : kTypes) {
    if (side.type == type) continue;
    Side carried = side;
    carried.type = type;
    const bool carried_taken = takes(line(carried));
    if (is_gsm(type)) {
      // One configuration whatever the line says: the side's own.
      EXPECT_TRUE(carried_taken) << line(carried);
      all.push_back({carried, 1});
      continue;
    }
    if (!side.by_number && carried_taken) all.push_back({carried, 1});
    for (int n = -1; n <= 16; ++n) {
      if (as_number) {
        all.push_back(
            {number(type, n), side.by_number && n == side.number ? 1 : 2});
        continue;
      }
      const std::string name = type;
      const CaseResult r =
          decide_case(name + " " + std::to_string(n) + " " + name + " 1");
      if (!r.accepted) continue;
      const Side written = sets(type, r.local.ACS, r.local.SCS, r.local.MACS,
                                r.local.OM ? 'y' : 'n');
      if (carried_taken && text(written) == text(carried)) continue;
      all.push_back({written, 2});
    }
  }
  return all;
}

// Of the lines of one side changed, those the console takes, the other side
// as it is.
std::vector<Changed> taken(const std::vector<Changed>& all, const Side& other,
                           bool local) {
  std::vector<Changed> kept;
  for (const Changed& one : all) {
    const std::string line = local ? text(one.first) + " " + text(other)
                                   : text(other) + " " + text(one.first);
    if (takes(line)) kept.push_back(one);
  }
  return kept;
}

// The candidates tried, in order, the better ones kept.
struct Plain {
  Outcome own;
  // Each found with whether it changes a codec type.
  std::vector<std::pair<Found, bool>> found;
  bool immediate = false;  // a side changed alone gives immediate TFO
};

void keep_if_better(const std::string& line, int count, bool other_type,
                    bool alone, Plain& plain) {
  CaseResult r = decide_case(line);
  if (!r.accepted || r.outcome >= plain.own) return;
  plain.found.push_back({{line, r.outcome, count}, other_type});
  if (alone && r.outcome == immediate) plain.immediate = true;
}

void pairs(const std::vector<Changed>& locals,
           const std::vector<Changed>& distants, bool other_type,
           Plain& plain) {
  for (const auto& [l, l_count] : locals) {
    for (const auto& [d, d_count] : distants) {
      keep_if_better(text(l) + " " + text(d), l_count + d_count, other_type,
                     false, plain);
    }
  }
}

// Best first: by outcome, then the codec types kept, then by the number of
// changes, then as tried.
std::vector<Found> plain_search(const Side& local, const Side& distant) {
  Plain plain{decide_case(text(local) + " " + text(distant)).outcome, {}};
  if (plain.own == immediate) return {};
  for (const auto& [side, count] : changed(local)) {
    keep_if_better(text(side) + " " + text(distant), count, false, true, plain);
  }
  for (const auto& [side, count] : changed(distant)) {
    keep_if_better(text(local) + " " + text(side), count, false, true, plain);
  }
  // The console takes or rejects a side whatever the other side is: the
  // pairs are of the changed sides it takes.
  const std::vector<Changed> locals = taken(changed(local), distant, true);
  const std::vector<Changed> distants = taken(changed(distant), local, false);
  if (!plain.immediate) pairs(locals, distants, false, plain);

  const std::vector<Changed> local_types =
      taken(other_types(local, distant, true, true), distant, true);
  const std::vector<Changed> distant_types =
      taken(other_types(distant, local, false, local.by_number), local, false);
  for (const auto& [side, count] : local_types) {
    keep_if_better(text(side) + " " + text(distant), count, true, true, plain);
  }
  for (const auto& [side, count] : distant_types) {
    keep_if_better(text(local) + " " + text(side), count, true, true, plain);
  }
  if (!plain.immediate) {
    pairs(local_types, distants, true, plain);
    pairs(locals, distant_types, true, plain);
  }
  std::stable_sort(
      plain.found.begin(), plain.found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<1>(a.first), a.second, std::get<2>(a.first)) <
               std::tie(std::get<1>(b.first), b.second, std::get<2>(b.first));
      });
  std::vector<Found> best_first;
  for (const auto& one : plain.found) best_first.push_back(one.first);
  return best_first;
}

struct SearchRow {
  const char* name;
  Side local;
  Side distant;
};

void expect_plain_search(const SearchRow& row) {
  const std::string line = text(row.local) + " " + text(row.distant);
  SCOPED_TRACE(std::string(row.name) + ": " + line);
  // Suggested lines name the types as the console prints them.
  Side local = row.local;
  Side distant = row.distant;
  local.type = printed(local.type);
  distant.type = printed(distant.type);
  const std::vector<Found> expected = plain_search(local, distant);
  const Suggestions all = suggest(line, 100000);
  ASSERT_TRUE(all.accepted);
  std::vector<Found> got;
  for (const Suggestion& s : all.list) {
    got.push_back({s.line, s.outcome, s.changes});
    EXPECT_EQ(s.outcome, verdict_outcome(s.verdict_id)) << s.line;
  }
  EXPECT_EQ(std::set<Found>(got.begin(), got.end()).size(), got.size())
      << "a line suggested twice";
  EXPECT_EQ(got, expected);
  EXPECT_EQ(all.why_none == NoSuggestionReason::none, !got.empty());
  // The default limit keeps the first ten of them.
  const Suggestions top = suggest(line);
  ASSERT_EQ(top.list.size(), std::min<std::size_t>(10, all.list.size()));
  for (std::size_t i = 0; i < top.list.size(); ++i) {
    EXPECT_EQ(top.list[i].line, all.list[i].line) << i;
    EXPECT_EQ(top.list[i].verdict, decide_case(top.list[i].line).verdict);
  }
}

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
      // Each number alone gives TFO only after a change, both together at
      // once.
      {"two numbers, pairs rank first", number("UMTS_AMR", 1),
       number("UMTS_AMR_2", 11)},
      {"two explicit sides, one mode off each",
       sets("UMTS_AMR", 0x06, 0x06, 2, 'n'),
       sets("UMTS_AMR_2", 0x06, 0x06, 2, 'n')},
      {"a number and an explicit side changed together", number("HR_AMR", 5),
       sets("FR_AMR", 0x02, 0xD7, 1, 'y')},
      {"types that never meet, two numbers", number("UMTS_AMR", 3),
       number("FR_AMR", 5)},
      {"a GSM type against FR_AMR", number("GSM_FR", 1), number("FR_AMR", 3)},
      {"a wideband type against FR_AMR", number("FR_AMR-WB", 0),
       number("FR_AMR", 3)},
      {"two GSM types", number("GSM_FR", 1), number("GSM_HR", 1)},
      {"types that never meet, both explicit",
       sets("UMTS_AMR", 0x08, 0x0F, 2, 'n'),
       sets("FR_AMR", 0x10, 0x30, 1, 'y')},
      {"types that never meet, distant explicit", number("OFR_AMR-WB", 2),
       sets("HR_AMR", 0x15, 0x3F, 3, 'n')},
      {"MACS 8 against two modes, changed together",
       sets("UMTS_AMR", 0x81, 0xFF, 8, 'n'),
       sets("UMTS_AMR_2", 0x0C, 0x0F, 2, 'n')},
  };
  for (const SearchRow& row : rows) expect_plain_search(row);
}

// Lines whose best change is of a codec type, where a search of one side's
// type with its own number or sets carried over found nothing or only
// worse: every change of type is held to the plain search, and the first
// suggestion is the best the plain search finds. Where it says which line
// comes first, the first is also that line; `also`: lines of immediate TFO
// among the suggestions.
TEST(Suggest, ChangesOfCodecTypeAsFullAsWithinTheTypes) {
  struct Row {
    SearchRow search;
    const char* first;
    std::vector<std::string> also;
  };
  const Row rows[] = {
      {{"no one side changed within its type helps", number("UMTS_AMR", 3),
        number("FR_AMR", 5)},
       nullptr,
       {"UMTS_AMR_2 5 FR_AMR 5", "UMTS_AMR 3 UMTS_AMR 3"}},
      {{"the other side changed too", number("UMTS_AMR", 8),
        sets("UMTS_AMR", 0x02, 0x02, 1, 'y')},
       "UMTS_AMR 0 UMTS_AMR_2 0",
       {}},
      {{"the local side takes the distant type", number("OHR_AMR", 2),
        number("UMTS_AMR", 4)},
       "UMTS_AMR 4 UMTS_AMR 4",
       {}},
      {{"HR_AMR with a number of its own", number("UMTS_AMR", 10),
        number("HR_AMR", 1)},
       "HR_AMR 0 HR_AMR 1",
       {}},
      {{"an explicit distant side by number", number("UMTS_AMR_2", 7),
        sets("FR_AMR", 0x02, 0x02, 3, 'y')},
       "UMTS_AMR_2 7 UMTS_AMR 7",
       {}},
      {{"a number not carried over", number("UMTS_AMR", 13),
        number("FR_AMR", 7)},
       "FR_AMR 7 FR_AMR 7",
       {}},
      {{"HR_AMR against an explicit FR_AMR", number("UMTS_AMR", 8),
        sets("FR_AMR", 0x04, 0xFF, 3, 'y')},
       "HR_AMR 2 FR_AMR -----x-- xxxxxxxx 3 y",
       {}},
      {{"the other name of UMTS_AMR_2", number("UMTS_AMR", 14),
        sets("UMTS_AMR2", 0x02, 0x02, 6, 'y')},
       "UMTS_AMR 14 UMTS_AMR 0",
       {}},
      {{"types that never meet, a single mode each",
        sets("OHR_AMR", 0x40, 0xC5, 1, 'n'),
        sets("UMTS_AMR", 0x8A, 0x8A, 3, 'n')},
       nullptr,
       {}},
      // No mode in both SCS: within the types, the codec mismatch is to be
      // resolved first whatever the ACS and OM of either side.
      {{"no common mode", sets("HR_AMR", 0x04, 0x14, 4, 'y'),
        sets("HR_AMR", 0x08, 0x08, 1, 'y')},
       nullptr,
       {}},
      {{"both explicit, the distant sets written out",
        sets("UMTS_AMR", 0x08, 0x0F, 2, 'n'),
        sets("FR_AMR", 0x10, 0x30, 1, 'y')},
       nullptr,
       {}},
      {{"UMTS_AMR against UMTS_AMR_2 in more than one mode",
        number("UMTS_AMR", 15), sets("UMTS_AMR_2", 0xB4, 0xFE, 8, 'y')},
       nullptr,
       {}},
      // At immediate TFO whatever the number the console keeps: nothing
      // better to find.
      {{"a negative GSM number", number("GSM_FR", -5), number("GSM_FR", 3)},
       nullptr,
       {}},
      {{"a GSM number beyond 32 bits", number("GSM_FR", -2147483649),
        number("GSM_FR", 3)},
       nullptr,
       {}},
  };
  for (const Row& row : rows) {
    expect_plain_search(row.search);
    const std::string line =
        text(row.search.local) + " " + text(row.search.distant);
    SCOPED_TRACE(line);
    const Suggestions all = suggest(line, 100000);
    const Outcome own = decide_case(line).outcome;
    if (own == immediate) {
      EXPECT_EQ(all.why_none, NoSuggestionReason::already_immediate);
      continue;
    }
    ASSERT_FALSE(all.list.empty());
    EXPECT_EQ(all.list.front().outcome, immediate);
    if (row.first != nullptr) {
      EXPECT_EQ(all.list.front().line, row.first);
    }
    for (const std::string& also : row.also) {
      EXPECT_TRUE(std::any_of(all.list.begin(), all.list.end(),
                              [&](const Suggestion& one) {
                                return one.line == also &&
                                       one.outcome == immediate;
                              }))
          << also;
    }
  }
}

// Every pair of preferred configurations short of immediate TFO has one
// that reaches it: where the two types never meet, one side takes the
// other's type or one both meet.
TEST(Suggest, EveryPairOfNumbersGetsImmediateTfo) {
  std::size_t short_of_immediate = 0;
  for (const char* local : kTypes) {
    for (const char* distant : kTypes) {
      for (int l = 0; l < 16; ++l) {
        for (int d = 0; d < 16; ++d) {
          const std::string line =
              text(number(local, l)) + " " + text(number(distant, d));
          const Suggestions s = suggest(line, 1);
          if (!s.accepted ||
              s.why_none == NoSuggestionReason::already_immediate) {
            continue;
          }
          ++short_of_immediate;
          ASSERT_EQ(s.list.size(), 1U) << line << ": " << s.why_none_text;
          EXPECT_EQ(s.list[0].outcome, immediate) << line;
        }
      }
    }
  }
  EXPECT_GT(short_of_immediate, 10000U);
}

// Two explicit sides of 255 ACS and two OM flags each, no one side alone at
// immediate TFO: 259,081 two-sided candidates.
TEST(Suggest, TheMostCandidatesALineCanHave) {
  expect_plain_search({"509 candidates on each side",
                       sets("UMTS_AMR", 0xC0, 0xFF, 8, 'n'),
                       sets("UMTS_AMR_2", 0x03, 0xFF, 8, 'n')});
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
  EXPECT_EQ(too_long.errors, decide_case(std::string(254, 'x')).errors);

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

// Where nothing is suggested, why. (What a search that finds nothing says is
// held to the case's sides and outcome in no_suggestions_test.cpp: no line
// of the search is known that gets there.)
TEST(Suggest, WhyNothingIsSuggested) {
  struct Row {
    const char* line;
    std::size_t limit;
    NoSuggestionReason why;
    const char* words;
  };
  const Row rows[] = {
      {"FR_AMR 12 HR_AMR 10", 10, NoSuggestionReason::already_immediate,
       "the case already gives immediate TFO"},
      {"FR_AMR 0 FR_AMR 2", 0, NoSuggestionReason::none_asked,
       "a limit of 0 asks for none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const Suggestions s = suggest(row.line, row.limit);
    ASSERT_TRUE(s.accepted);
    EXPECT_TRUE(s.list.empty());
    EXPECT_EQ(s.why_none, row.why);
    EXPECT_EQ(s.why_none_text, row.words);
  }
  // A rejected line and one with suggestions have no reason.
  for (const char* line : {"x", "FR_AMR 0 FR_AMR 2"}) {
    const Suggestions s = suggest(line);
    EXPECT_EQ(s.why_none, NoSuggestionReason::none) << line;
    EXPECT_EQ(s.why_none_text, "") << line;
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
