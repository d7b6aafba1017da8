/*
 * Runs the acceptance checks over tables of mode sets written as bit masks, from 0x01 for 4.75 up
 * to 0x80 for 12.2. The two mode checks are tried on bare sets first, then joined on whole
 * records. Tables about a pair of sides share PairCase and expect_pair_checks, which build a new
 * record for each row. Rows are mostly chosen so that a single rule decides the result.
 */
#include "decision/acs_checks.h"

#include <gtest/gtest.h>

namespace tfo {
namespace {

// Fills in the two types and the two ACS only; a test that needs iACS sets it afterwards.
DecisionContext pair_of(CodecType l_Type, ModeSet l_ACS, CodecType d_Type,
                        ModeSet d_ACS) {
  DecisionContext context;
  context.l_Type = l_Type;
  context.l_ACS = l_ACS;
  context.d_Type = d_Type;
  context.d_ACS = d_ACS;
  return context;
}

// A check of one set against the two sides of a pair.
struct PairCase {
  const char* name;
  CodecType l_Type;
  ModeSet l_ACS;
  CodecType d_Type;
  ModeSet d_ACS;
  // The set under test: a candidate in one table, the record's iACS in another.
  ModeSet set;
  int expected;
};

// `check` gets the record as a modifiable lvalue, so a lambda may fill in further fields before it
// calls the code under test. The record is made anew for each row, so nothing written there
// reaches the next one.
template <std::size_t N, typename Check>
void expect_pair_checks(const PairCase (&cases)[N], Check check) {
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecisionContext context = pair_of(c.l_Type, c.l_ACS, c.d_Type, c.d_ACS);
    EXPECT_EQ(check(context, c.set), c.expected);
  }
}

// In the first two rows the lowest modes of the ACS are 0x40 and 0x20. The lower, 0x20, lies above
// the fixed limit 0x10 and replaces it, so 0xA0 (lowest 0x20) passes and 0xC0 (lowest 0x40) fails.
// In the other rows an ACS starts at 0x01, and the fixed limit alone decides.
TEST(AcsChecks, LowestModeUpToTheLimitOrTheLowerAcs) {
  struct Case {
    const char* name;
    ModeSet l_ACS, d_ACS, candidate;
    int no_HR_AMR;
    int passes;
  };
  const Case cases[] = {
      {"10.2 above the limit and both ACS", 0xC0, 0xA0, 0xC0, 1, 0},
      {"7.95 above the limit, no ACS lower", 0xC0, 0xA0, 0xA0, 1, 1},
      {"7.40 at the limit without HR_AMR", 0x95, 0x15, 0x10, 1, 1},
      {"7.40 above the limit with HR_AMR", 0x95, 0x15, 0x10, 0, 0},
      {"5.90 at the limit with HR_AMR", 0x95, 0x15, 0x04, 0, 1},
      {"6.70 above the limit with HR_AMR", 0x95, 0x15, 0x08, 0, 0},
      {"7.95 above the limit without HR_AMR", 0x95, 0x15, 0x20, 1, 0},
      {"empty candidate without HR_AMR", 0x95, 0x15, 0x00, 1, 1},
      {"empty candidate with HR_AMR", 0x95, 0x15, 0x00, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_lowest_mode(c.l_ACS, c.d_ACS, c.candidate, c.no_HR_AMR),
              c.passes);
  }
}

// For tops 0x80 and 0x10 the limit is 0x10 >> 1 = 0x08: 0x09 reaches it, 0x05 with its top of 0x04
// does not. An empty candidate passes only where that shift gives 0, with a lower top of 0x01 or
// an empty ACS.
TEST(AcsChecks, HighestModeAtMostOneBelowTheLowerTop) {
  struct Case {
    const char* name;
    ModeSet l_ACS, d_ACS, candidate;
    int passes;
  };
  const Case cases[] = {
      {"tops 12.2 and 7.40, candidate topped by 6.70", 0x95, 0x15, 0x09, 1},
      {"tops 12.2 and 7.40, candidate topped by 5.90", 0x95, 0x15, 0x05, 0},
      {"tops 12.2 and 7.40, candidate topped by 7.40", 0x95, 0x15, 0x15, 1},
      {"tops 7.40 and 12.2, candidate topped by 12.2", 0x15, 0x95, 0x80, 1},
      {"both tops 12.2, candidate topped by 7.40", 0x95, 0x85, 0x15, 0},
      {"both tops 12.2, candidate topped by 10.2", 0x95, 0x85, 0x45, 1},
      {"top 5.15, candidate 4.75", 0x03, 0x02, 0x01, 1},
      {"empty candidate, lower top 4.75", 0x01, 0x95, 0x00, 1},
      {"empty candidate, one ACS empty", 0x00, 0x95, 0x00, 1},
      {"empty candidate, lower top 7.40", 0x15, 0x95, 0x00, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_highest_mode(c.l_ACS, c.d_ACS, c.candidate), c.passes);
  }
}

// The three rows with 0x10 alone pass the highest mode check, so the HR_AMR limit of 0x04 makes
// the difference, whichever side brings it.
TEST(AcsChecks, AcceptableNeedsBothChecksAndAMode) {
  const PairCase cases[] = {
      // Both mode checks pass the empty set here: 4.75 is the lower top.
      {"empty candidate", FR_AMR, 0x01, FR_AMR, 0x04, 0x00, 0},
      {"both checks pass", FR_AMR, 0x95, FR_AMR, 0x95, 0x95, 1},
      {"7.40 alone without HR_AMR", FR_AMR, 0x95, UMTS_AMR_2, 0x15, 0x10, 1},
      {"7.40 alone with local HR_AMR", HR_AMR, 0x15, FR_AMR, 0x95, 0x10, 0},
      {"7.40 alone with distant HR_AMR", FR_AMR, 0x95, HR_AMR, 0x15, 0x10, 0},
      {"highest mode too low", FR_AMR, 0x95, FR_AMR, 0x95, 0x15, 0},
  };
  expect_pair_checks(cases, check_ACS_acceptable);
}

TEST(AcsChecks, NoHrAmrFlagsPairsWithoutAnHrAmrSide) {
  struct Case {
    CodecType l_Type, d_Type;
    int no_HR_AMR;
  };
  const Case cases[] = {
      {HR_AMR, HR_AMR, 0},      {HR_AMR, FR_AMR, 0},
      {OHR_AMR, HR_AMR, 0},     {FR_AMR, OHR_AMR, 1},
      {UMTS_AMR, UMTS_AMR, 1},  {UMTS_AMR_2, FR_AMR, 1},
      {OHR_AMR, UMTS_AMR_2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.l_Type) + " " + std::to_string(c.d_Type));
    // The ACS are left empty because the flag depends on the types alone.
    EXPECT_EQ(no_HR_AMR(pair_of(c.l_Type, 0, c.d_Type, 0)), c.no_HR_AMR);
  }
}

// The rows refused for their types carry an iACS that would be acceptable, so their 0 comes from
// the pair. In the last row the iACS 0x18 has a high enough top, but its lowest mode 0x08 is above
// the limit 0x04.
TEST(AcsChecks, FrHrMatchingOnlyForHrAmrAgainstAFullRateType) {
  // The set is the iACS of the record.
  const PairCase cases[] = {
      {"HR_AMR with FR_AMR", HR_AMR, 0x15, FR_AMR, 0x95, 0x15, 1},
      {"FR_AMR with HR_AMR", FR_AMR, 0x95, HR_AMR, 0x15, 0x15, 1},
      {"HR_AMR with OHR_AMR", HR_AMR, 0x15, OHR_AMR, 0x95, 0x15, 1},
      {"OHR_AMR with HR_AMR", OHR_AMR, 0x95, HR_AMR, 0x15, 0x15, 1},
      {"HR_AMR with UMTS_AMR_2", HR_AMR, 0x15, UMTS_AMR_2, 0x95, 0x15, 1},
      {"UMTS_AMR_2 with HR_AMR", UMTS_AMR_2, 0x95, HR_AMR, 0x15, 0x15, 1},
      {"HR_AMR with HR_AMR", HR_AMR, 0x15, HR_AMR, 0x1D, 0x15, 0},
      {"FR_AMR with FR_AMR", FR_AMR, 0x15, FR_AMR, 0x95, 0x15, 0},
      {"FR_AMR with OHR_AMR", FR_AMR, 0x15, OHR_AMR, 0x95, 0x15, 0},
      {"HR_AMR with UMTS_AMR", HR_AMR, 0x15, UMTS_AMR, 0x95, 0x15, 0},
      {"empty iACS", HR_AMR, 0x15, FR_AMR, 0x95, 0x00, 0},
      {"iACS topped too low", HR_AMR, 0x15, FR_AMR, 0x95, 0x01, 0},
      // 6.70 lies above the limit of 5.90 and the local ACS goes lower.
      {"iACS starts above 5.90", UMTS_AMR_2, 0x1C, HR_AMR, 0x18, 0x18, 0},
  };
  expect_pair_checks(cases, [](DecisionContext& context, ModeSet iACS) {
    context.iACS = iACS;
    return check_FR_HR_matching(context);
  });
}

}  // namespace
}  // namespace tfo
