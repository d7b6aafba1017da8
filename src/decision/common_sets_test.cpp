/*
 * Checks the set arithmetic behind the common modes, from the lower part test through trimming to
 * the three fields of a record. Sets are bit masks with 4.75 in the lowest bit and 12.2 in the
 * highest. Trimming is tested twice: on chosen rows, and over a wide sweep against a plain loop
 * that removes one mode at a time. That loop relies on is_lower_part, so a failure there can upset
 * the sweep as well.
 */
#include "decision/common_sets.h"

#include <gtest/gtest.h>

#include "decision_records.h"

namespace tfo {
namespace {

// For 0x05 in 0x15 the top is 0x04, the mask of modes up to it 0x07, and 0x15 & 0x07 gives 0x05
// back. For 0x04 in 0x05 the same mask gives 0x05, which is not 0x04. In the last row the two
// sides of that comparison are equal, so only the test for a non-empty set gives 0.
TEST(CommonSets, LowerPartHoldsEveryModeUpToItsTop) {
  struct Case {
    const char* name;
    ModeSet a, b;
    int lower_part;
  };
  const Case cases[] = {
      {"4.75 5.90 of 4.75 5.90 7.40", 0x05, 0x15, 1},
      {"4.75 5.90 7.40 of 4.75 5.90 7.40 12.2", 0x15, 0x95, 1},
      {"7.40 of 7.40 7.95", 0x10, 0x30, 1},
      {"a set of itself", 0x95, 0x95, 1},
      {"5.90 of 4.75 5.90: 4.75 lies below", 0x04, 0x05, 0},
      {"4.75 7.40 of 4.75 5.90 7.40: 5.90 missing", 0x11, 0x15, 0},
      {"4.75 12.2 of 4.75: 12.2 lacking in b", 0x81, 0x01, 0},
      {"4.75 of nothing", 0x01, 0x00, 0},
      {"the empty set of everything", 0x00, 0xFF, 0},
      {"the empty set of itself", 0x00, 0x00, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_lower_part(c.a, c.b), c.lower_part);
  }
}

// In the row with 0xD5 the candidate first differs from the local ACS at 0x40 and from the distant
// one at 0x08; the lower counts, leaving the modes under 0x08, which are 0x05. Where a side may
// modify, its ACS is 0x00, which would empty the result if it were still compared.
TEST(CommonSets, TrimFromTopKeepsTheFirstUsableSet) {
  struct Case {
    const char* name;
    ModeSet candidate;
    int local_may_modify, distant_may_modify;
    ModeSet l_ACS, d_ACS;
    std::int32_t maximum;
    ModeSet expected;
  };
  const Case cases[] = {
      {"12.2 breaks the lower part", 0x85, 0, 0, 0x95, 0x85, 3, 0x05},
      {"no lower part of both", 0x14, 0, 0, 0x95, 0x14, 2, 0x00},
      {"usable as it is", 0x15, 0, 0, 0x15, 0x95, 3, 0x15},
      {"a middle part of both", 0xD5, 0, 0, 0x15, 0x1D, 4, 0x05},
      {"only the distant side modifies, too many modes", 0x95, 0, 1, 0x95, 0x00,
       2, 0x05},
      {"only the local side modifies, too many modes", 0x95, 1, 0, 0x00, 0x95,
       2, 0x05},
      {"both modify: only the count", 0xFF, 1, 1, 0x00, 0x00, 3, 0x07},
      {"maximum 0 empties everything", 0x01, 1, 1, 0x00, 0x00, 0, 0x00},
      {"empty candidate", 0x00, 0, 0, 0x95, 0x95, 4, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(trim_from_top(c.candidate, c.local_may_modify,
                                             c.distant_may_modify, c.l_ACS,
                                             c.d_ACS, c.maximum)),
              c.expected);
  }
}

// Trimming mode by mode, 12.2 first, until the candidate is usable: a
// lower part of each ACS whose side may not modify, with at most `maximum`
// modes.
ModeSet trim_mode_by_mode(ModeSet candidate, int local_may_modify,
                          int distant_may_modify, ModeSet l_ACS, ModeSet d_ACS,
                          std::int32_t maximum) {
  // The candidate is tested before each removal, so one that is usable from the start comes back
  // whole. With 0x95, both ACS 0x15 and a maximum of 2, clearing 0x80 leaves three modes, 0x40 and
  // 0x20 change nothing, and clearing 0x10 gives 0x05.
  for (unsigned mode = 0x80; mode != 0; mode >>= 1) {
    if ((local_may_modify != 0 || is_lower_part(candidate, l_ACS) == 1) &&
        (distant_may_modify != 0 || is_lower_part(candidate, d_ACS) == 1) &&
        count_modes(candidate) <= maximum) {
      return candidate;
    }
    candidate = static_cast<ModeSet>(candidate & ~mode);
  }
  // Reached once all eight modes have been cleared, so this is the empty set; a maximum below 0
  // always ends here.
  return candidate;
}

// trim_from_top works the result out at once; it must be what trimming mode
// by mode gives, for every candidate and local ACS, distant ACSs that differ
// from the candidate nowhere, at the top, at the bottom or in the middle,
// both OM flags and maxima from below 0 to above 8.
TEST(CommonSets, TrimFromTopAsTrimmingModeByMode) {
  int differences = 0;
  for (unsigned candidate = 0; candidate < 256; ++candidate) {
    for (unsigned local = 0; local < 256; ++local) {
      // The distant ACS is the candidate with these bits inverted. 0x24 inverts two modes at once,
      // of which the lower, 0x04, has to set the bound.
      for (unsigned flip : {0x00, 0x80, 0x01, 0x24}) {
        for (int flags = 0; flags < 4; ++flags) {
          // -1 and 9 fall outside the counts 0 to 8 that trim_from_top has table entries for, and
          // so try its clamping.
          for (std::int32_t maximum : {-1, 0, 2, 4, 9}) {
            auto c = static_cast<ModeSet>(candidate);
            auto l = static_cast<ModeSet>(local);
            auto d = static_cast<ModeSet>(candidate ^ flip);
            ModeSet expected =
                trim_mode_by_mode(c, flags & 1, flags >> 1, l, d, maximum);
            ModeSet trimmed =
                trim_from_top(c, flags & 1, flags >> 1, l, d, maximum);
            // The count goes up for each mismatch but only the first five are printed, as the
            // loops make over five million comparisons; the check after them fails on the full
            // count.
            if (trimmed != expected && ++differences <= 5) {
              ADD_FAILURE() << "candidate " << candidate << " l_ACS " << local
                            << " d_ACS " << int{d} << " flags " << flags
                            << " maximum " << maximum << ": " << int{trimmed}
                            << " instead of " << int{expected};
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// In the first row the shared modes are 0x85, but the local ACS also holds 0x10, so 12.2 has to go
// and iACS is 0x05, although c_MACS would allow three modes. In the third row the two ACS are
// equal, and c_MACS of 2 alone cuts 0x15 to 0x05.
TEST(CommonSets, CommonSetsOfBothSides) {
  struct Case {
    const char* name;
    ModeSet l_ACS, l_SCS;
    std::int32_t l_MACS;
    ModeSet d_ACS, d_SCS;
    std::int32_t d_MACS;
    ModeSet cSCS;
    std::int32_t c_MACS;
    ModeSet iACS;
  };
  const Case cases[] = {
      {"distant MACS smaller", 0x95, 0x95, 4, 0x85, 0x85, 3, 0x85, 3, 0x05},
      {"local MACS smaller", 0x05, 0xFF, 2, 0x1D, 0x1D, 4, 0x1D, 2, 0x05},
      {"MACS equal, common modes trimmed to c_MACS", 0x15, 0xFD, 2, 0x15, 0x3F,
       2, 0x3D, 2, 0x05},
      {"no common mode", 0x01, 0x01, 1, 0x04, 0x04, 1, 0x00, 1, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecisionContext context =
        testing::record_of({FR_AMR, c.l_ACS, c.l_SCS, c.l_MACS, 0},
                           {FR_AMR, c.d_ACS, c.d_SCS, c.d_MACS, 0});
    calc_common_sets(context);
    EXPECT_EQ(static_cast<int>(context.cSCS), c.cSCS);
    EXPECT_EQ(context.c_MACS, c.c_MACS);
    EXPECT_EQ(static_cast<int>(context.iACS), c.iACS);
    // calc_common_sets leaves oACS as it found it.
    EXPECT_EQ(context.oACS, 0);
  }
}

}  // namespace
}  // namespace tfo
