#include "api/side_key.h"

#include <gtest/gtest.h>

#include <string>

namespace tfo {
namespace {

SideConfig side_of(const std::string& line, Side which) {
  const CaseResult result = decide_case(line);
  EXPECT_TRUE(result.accepted) << line;
  return which == Side::local ? result.local : result.distant;
}

// Two sides are one configuration where the line gives the same codec type
// and configuration on the same side, however spelt; anything else tells
// them apart.
TEST(SideKey, SameOnlyForTheSameConfigurationOnTheSameSide) {
  struct Pair {
    const char* a;
    Side a_side;
    const char* b;
    Side b_side;
    bool same;
  };
  constexpr Side L = Side::local;
  constexpr Side D = Side::distant;
  const Pair pairs[] = {
      {"FR_AMR 12 HR_AMR 10", L, "FR_AMR 012 HR_AMR 3", L, true},
      {"FR_AMR 12 UMTS_AMR2 ..X.X..X xxxxxxxx 3 yes", D,
       "HR_AMR 1 UMTS_AMR_2 --x-x--x xxxxxxxx 3 y", D, true},
      {"FR_AMR 12 HR_AMR 10", L, "HR_AMR 10 FR_AMR 12", D, false},
      {"FR_AMR 12 HR_AMR 10", D, "HR_AMR 10 HR_AMR 10", L, false},
      {"FR_AMR 12 HR_AMR 10", L, "FR_AMR 13 HR_AMR 10", L, false},
      {"FR_AMR 12 HR_AMR 10", L, "OHR_AMR 12 HR_AMR 10", L, false},
      // The sets of FR_AMR 12 written out are another configuration.
      {"FR_AMR 1 FR_AMR 12", D, "FR_AMR 1 FR_AMR -x--xx-x -x--xx-x 4 n", D,
       false},
      {"FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 3 n", D,
       "FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 3 y", D, false},
      {"FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 3 n", D,
       "FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 4 n", D, false},
      {"FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 3 n", D,
       "FR_AMR 1 FR_AMR ---x-x-x -xxxxxxx 3 n", D, false},
      {"FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 3 n", D,
       "FR_AMR 1 FR_AMR ---x-x-- xxxxxxxx 3 n", D, false},
      // A GSM side has one configuration whatever its sets say.
      {"GSM_FR xxxxxxxx -------- 7 q GSM_FR ---x---- x------- 2 y", L,
       "GSM_FR -------- -------- 1 n GSM_FR -------- -------- 1 n", L, true},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(std::string(pair.a) + " / " + pair.b);
    EXPECT_EQ(side_key(pair.a_side, side_of(pair.a, pair.a_side)) ==
                  side_key(pair.b_side, side_of(pair.b, pair.b_side)),
              pair.same);
  }
}

}  // namespace
}  // namespace tfo
