// The one table of verdict texts and their outcomes, held to the verdicts
// that the tests' own description of the decision lists for every branch.

#include "api/verdict_outcomes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "decision_expectations.h"

namespace tfo {
namespace {

using testing::Branch;
using enum Outcome;

std::string full_text(const VerdictOutcome& known) {
  return (known.after_notice ? std::string(kSingleModeNotice) : "") +
         std::string(known.text);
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

TEST(VerdictOutcomes, TheTableHoldsEveryVerdictOnce) {
  std::set<std::string> texts;
  for (const VerdictOutcome& known : verdict_outcomes()) {
    EXPECT_TRUE(texts.insert(full_text(known)).second)
        << "twice in the table: " << full_text(known);
  }
  EXPECT_EQ(texts, all_verdicts());
  EXPECT_EQ(texts.size(), 22U);
}

TEST(VerdictOutcomes, EveryVerdictHasItsOutcome) {
  for (const BranchOutcomes& expected : kExpected) {
    const std::vector<std::string> texts =
        testing::verdicts_of(expected.branch);
    ASSERT_EQ(texts.size(), expected.outcomes.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(texts[i]);
      EXPECT_EQ(outcome_of_verdict(texts[i]), expected.outcomes[i]);
    }
  }
}

TEST(VerdictOutcomes, OtherTextsHaveNone) {
  const std::string notice(kSingleModeNotice);
  for (const std::string& text : {
           std::string(),
           std::string("Immediate TFO"),
           std::string("Immediate TFO\n"),
           std::string("Immediate TFO\n\n\n"),
           std::string("TFO is not possible\n\n") + "\t",
           notice,
           // A single-mode text without its notice, and a text of another
           // branch after it.
           std::string("Immediate TFO: Exactly one mode, common to both "
                       "sides\n\n"),
           notice + "Immediate TFO on iACS\n\n",
           notice + notice + "TFO is not possible: No common mode\n\n",
       }) {
    EXPECT_EQ(outcome_of_verdict(text), std::nullopt) << text;
  }
}

TEST(VerdictOutcomes, OutcomeNames) {
  EXPECT_EQ(outcome_name(immediate), "immediate");
  EXPECT_EQ(outcome_name(immediate_then_change), "immediate_then_change");
  EXPECT_EQ(outcome_name(after_change), "after_change");
  EXPECT_EQ(outcome_name(not_possible), "not_possible");
}

}  // namespace
}  // namespace tfo
