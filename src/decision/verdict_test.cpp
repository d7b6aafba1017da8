// The one table of verdict texts and their outcomes, held to the verdicts
// that the tests' own description of the decision lists for every branch.

#include "decision/verdict.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "decision_expectations.h"

namespace tfo {
namespace {

using testing::Branch;
using enum Outcome;

// The verdict as the console prints it after "==> ".
std::string full_text(const VerdictEntry& known) {
  return (known.after_notice ? std::string(kSingleModeNotice) : "") +
         std::string(known.text);
}

// The table's entry for a whole printed text, if it has one.
const VerdictEntry* entry_of_text(const std::string& text) {
  for (const VerdictEntry& known : kVerdicts) {
    if (full_text(known) == text) return &known;
  }
  return nullptr;
}

// What each verdict means, in the order of testing::verdicts_of(branch),
// written from the meanings of the README's table of verdicts.
struct BranchOutcomes {
  Branch branch;
  std::vector<Outcome> outcomes;
};

const BranchOutcomes kExpected[] = {
    {Branch::fixed_wideband, {immediate}},
    {Branch::adaptive_wideband,
     {
         immediate,              // no Modification necessary
         immediate_then_change,  // then Modification of local Configuration
         immediate_then_change,  // then Modification of distant Configuration
     }},
    {Branch::narrow_band,
     {
         immediate,              // no further optimisation
         immediate,              // FR-HR Matching; no further optimisation
         after_change,           // First Codec Mismatch Resolution
         not_possible,           // TFO not possible for various reasons
         immediate,              // Immediate TFO on iACS
         immediate_then_change,  // then Codec Mode Optimization to oACS
         after_change,           // possible after change to oACS
     }},
    {Branch::single_mode,
     {
         immediate,     // Exactly one mode, common to both sides
         not_possible,  // No commmon valid Single-Mode Configuration
         not_possible,  // Distant side has more than one mode
         after_change,  // Local side can adapt to Distant side
         not_possible,  // No common mode (local side may modify)
         not_possible,  // Local side has more than one mode
         after_change,  // Distant side can adapt to Local side
         not_possible,  // No common mode (distant side may modify)
         after_change,  // both adapt: TFO is possible after Modification
         not_possible,  // both adapt: TFO is not possible
     }},
    {Branch::identical_gsm, {immediate}},
    {Branch::not_possible, {not_possible}},
};

std::set<std::string> all_verdicts() {
  std::set<std::string> texts;
  for (const BranchOutcomes& expected : kExpected) {
    for (const std::string& text : testing::verdicts_of(expected.branch)) {
      texts.insert(text);
    }
  }
  return texts;
}

TEST(VerdictTable, HoldsEveryVerdictOnce) {
  std::set<std::string> texts;
  std::set<std::string_view> names;
  for (const VerdictEntry& known : kVerdicts) {
    EXPECT_TRUE(texts.insert(full_text(known)).second)
        << "twice in the table: " << full_text(known);
    EXPECT_TRUE(names.insert(known.name).second) << known.name;
  }
  EXPECT_EQ(texts, all_verdicts());
  EXPECT_EQ(texts.size(), kVerdictCount);
}

TEST(VerdictTable, EveryVerdictHasItsOutcome) {
  for (const BranchOutcomes& expected : kExpected) {
    const std::vector<std::string> texts =
        testing::verdicts_of(expected.branch);
    ASSERT_EQ(texts.size(), expected.outcomes.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(texts[i]);
      const VerdictEntry* known = entry_of_text(texts[i]);
      ASSERT_NE(known, nullptr);
      EXPECT_EQ(known->outcome, expected.outcomes[i]);
    }
  }
}

// Spot checks of the names against their enumerators.
TEST(VerdictTable, NamesTheEnumerators) {
  EXPECT_EQ(verdict_entry(Verdict::gsm_immediate).name, "gsm_immediate");
  EXPECT_EQ(verdict_entry(Verdict::fr_hr_matching).name, "fr_hr_matching");
  EXPECT_EQ(verdict_entry(Verdict::single_mode_no_mode).name,
            "single_mode_no_mode");
  EXPECT_EQ(verdict_entry(Verdict::single_mode_local_adapts).text,
            "TFO is possible after Modification: Local side can adapt to "
            "Distant side\n\n");
}

}  // namespace
}  // namespace tfo
