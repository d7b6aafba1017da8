// What a search that finds nothing says: what it changed on each side, by
// how the side is given, how many lines it tried, and the case's outcome;
// for two types that never meet, which types each of them meets.

#include "api/no_suggestions.h"

#include <gtest/gtest.h>

namespace tfo {
namespace {

TEST(NoSuggestions, WhatWasSearchedInWords) {
  struct Row {
    const char* line;
    NoSuggestionReason why;
    std::uint32_t tried;
    const char* words;
  };
  const Row rows[] = {
      {"UMTS_AMR 3 FR_AMR 5", NoSuggestionReason::types_never_meet, 1234,
       "UMTS_AMR and FR_AMR never give TFO together, and no change of number "
       "or codec type on either side, alone or with a change of the other "
       "side within its type (1234 tried), gives more than no TFO: FR_AMR "
       "meets HR_AMR, FR_AMR, UMTS_AMR_2 and OHR_AMR; UMTS_AMR meets "
       "UMTS_AMR and UMTS_AMR_2"},
      {"HR_AMR -----x-- ---x-x-- 4 y HR_AMR ----x--- ----x--- 1 y",
       NoSuggestionReason::best_reachable, 41,
       "no change of ACS, OM or codec type on either side, alone or with a "
       "change of the other side within its type (41 tried), gives more "
       "than TFO after a change"},
      {"FR_AMR 1 FR_AMR -----x-x xxxxxxxx 4 y",
       NoSuggestionReason::best_reachable, 7,
       "no change of number or codec type on the local side or of ACS, OM "
       "or codec type on the distant side, alone or with a change of the "
       "other side within its type (7 tried), gives more than immediate TFO "
       "followed by a change"},
      {"GSM_FR 1 FR_AMR 3", NoSuggestionReason::types_never_meet, 90,
       "GSM_FR and FR_AMR never give TFO together, and no change of codec "
       "type on the local side or of number or codec type on the distant "
       "side, alone or with a change of the other side within its type (90 "
       "tried), gives more than no TFO: FR_AMR meets HR_AMR, FR_AMR, "
       "UMTS_AMR_2 and OHR_AMR; GSM_FR meets GSM_FR"},
      // Nothing to change within two GSM types.
      {"GSM_FR 1 GSM_HR 1", NoSuggestionReason::best_reachable, 2,
       "no change of codec type on either side (2 tried) gives more than no "
       "TFO"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const CaseResult start = decide_case(row.line);
    ASSERT_TRUE(start.accepted);
    Suggestions suggestions;
    say_why_none(suggestions, row.why, start, row.tried);
    EXPECT_EQ(suggestions.why_none, row.why);
    EXPECT_EQ(suggestions.why_none_text, row.words);
  }
}

}  // namespace
}  // namespace tfo
