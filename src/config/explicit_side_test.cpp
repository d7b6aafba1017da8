/*
 * Runs the validation of explicit sides and the completion of GSM sides against tables of inputs
 * and expected outcomes. Each test fills a context with known marks, calls one function and then
 * compares fields, so that a write to a side that should stay untouched shows up as a lost mark.
 * The main table is run once for the local and once for the distant side, and the Check value of a
 * case selects the expected text from the message array of that side.
 */
#include "config/explicit_side.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "side_fields.h"

namespace tfo {
namespace {

using namespace std::string_literals;

using testing::SideFields;

// The checks in their order; `accepted` stands for a side that passes them.
enum Check {
  // The values index both message arrays below, so the order here and the order of the texts must
  // change together: macs_range is 3 and selects the fourth text.
  acs_length,
  scs_length,
  macs_4,
  macs_range,
  om,
  acs_in_scs,
  acs_count,
  hr_high,
  // Its value 8 lies one past the last message, so a result has to be compared with it before it
  // is used as an index.
  accepted
};

// The texts are spelled out again instead of being taken from the code under test, so a change of
// wording there fails here, down to the bells and the space before a newline.
const std::string kLocalMessages[] = {
    "\a\aERROR: l_ACS not 8 chars long\n",
    "\a\aERROR: l_SCS not 8 chars long\n",
    "\a\aERROR: l_MACS bigger than 4\n",
    "\a\aERROR: l_MACS not between 1 and 8\n",
    "\a\aERROR: l_OM not 'y' or 'n'\n",
    "\a\aERROR: l_ACS not in l_SCS\n",
    "\a\aERROR: More modes in l_ACS than what l_MACS allows \n",
    "\a\aERROR: Highest two AMR modes not allowed in local HR_AMR:\n",
};

const std::string kDistantMessages[] = {
    "\a\aERROR: d_ACS not 8 chars long\n",
    "\a\aERROR: d_SCS not 8 chars long\n",
    "\a\aERROR: d_MACS bigger than 4\n",
    "\a\aERROR: d_MACS not between 1 and 8\n",
    "\a\aERROR: d_OM not 'y' or 'n'\n",
    "\a\aERROR: d_ACS not in d_SCS\n",
    "\a\aERROR: More modes in d_ACS than what d_MACS allows \n",
    "\a\aERROR: Highest two AMR modes not allowed in distant HR_AMR:\n",
};

// The ends of the MACS type. The largest value gives macs_4 for FR_AMR but macs_range for
// UMTS_AMR, while the smallest gives macs_range even for OHR_AMR, since it is not above 4.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(ExplicitSide, ChecksInOrderFromBothSides) {
  struct Case {
    CodecType type;
    std::string acs;
    std::string scs;
    std::int32_t macs;
    char om;
    Check result;
    SideFields stored;  // for an accepted side
  };
  // Stored values list ACS, SCS, MACS and OM, with the first character of a mode text as the
  // highest bit: "x--x-x-x" is 128 + 16 + 4 + 1 = 149. Characters other than x and X leave a mode
  // out, even a NUL, which needs the s suffix to stay inside the string. Many rejected cases break
  // several rules to pin the order: HR_AMR with "xx-x-x-x" and MACS 3 has five modes and also a
  // forbidden one, yet the count is reported.
  const Case cases[] = {
      {FR_AMR, "x--x-x-x", "xxxxxxxx", 4, 'y', accepted, {149, 255, 4, 1}},
      {HR_AMR, "---x-x-x", "--xxxxxx", 3, 'n', accepted, {21, 63, 3, 0}},
      {UMTS_AMR, "x-------", "xxxxxxxx", 1, 'n', accepted, {128, 255, 1, 0}},
      {UMTS_AMR_2, "XXXXXXXX", "xxxxxxxx", 8, 'y', accepted, {255, 255, 8, 1}},
      {UMTS_AMR, "xxxxx---", "xxxxxxxx", 5, 'n', accepted, {248, 255, 5, 0}},
      {OHR_AMR, "X-X-X-X-", "X+X.X0X ", 4, 'n', accepted, {170, 170, 4, 0}},
      {HR_AMR, "x\0x-x-x-"s, "--xxxxxx", 4, 'y', acs_in_scs, {}},
      {FR_AMR, "x\0x-x-x-"s, "xxxxxxxx", 4, 'y', accepted, {170, 255, 4, 1}},
      {HR_AMR, "--xxxxxx", "--xxxxxx", 4, 'y', acs_count, {}},
      {HR_AMR, "---x-xxx", "--xxxxxx", 4, 'y', accepted, {23, 63, 4, 1}},
      // a: an ACS of the wrong length or with no mode, whatever else is wrong.
      {FR_AMR, "--------", "xxxxxxxx", 4, 'y', acs_length, {}},
      {FR_AMR, "x--x-x-", "xxxxxxxx", 4, 'y', acs_length, {}},
      {FR_AMR, "x--x-x-xx", "xxxxxxxx", 4, 'y', acs_length, {}},
      {HR_AMR, "xxxxxxx", "xxxxxxx", 0, 'Y', acs_length, {}},
      // b
      {FR_AMR, "x--x-x-x", "--------", 4, 'y', scs_length, {}},
      {UMTS_AMR, "x--x-x-x", "xxxxxxxxx", 9, '?', scs_length, {}},
      // c before d: the narrow limit of FR_AMR, HR_AMR and OHR_AMR.
      {FR_AMR, "x--x-x-x", "xxxxxxxx", 5, 'y', macs_4, {}},
      {HR_AMR, "---x-x-x", "--xxxxxx", 5, 'n', macs_4, {}},
      {OHR_AMR, "---x-x-x", "xxxxxxxx", 9, 'Y', macs_4, {}},
      {FR_AMR, "x--x-x-x", "xxxxxxxx", kMax, 'y', macs_4, {}},
      // d
      {UMTS_AMR, "x--x-x-x", "xxxxxxxx", 9, 'y', macs_range, {}},
      {FR_AMR, "x--x-x-x", "xxxxxxxx", 0, 'y', macs_range, {}},
      {UMTS_AMR_2, "x-------", "xxxxxxxx", -1, 'y', macs_range, {}},
      {OHR_AMR, "x-------", "xxxxxxxx", kMin, 'y', macs_range, {}},
      {UMTS_AMR, "x-------", "xxxxxxxx", kMax, 'n', macs_range, {}},
      // e: exactly 'y' or 'n'.
      {FR_AMR, "x--x-x-x", "xxxxxxxx", 4, 'Y', om, {}},
      {FR_AMR, "x--x-x-x", "xxxxxxxx", 4, 'N', om, {}},
      {FR_AMR, "x--x-x-x", "-xxxxxxx", 4, '\0', om, {}},
      {UMTS_AMR, "xxxxxxxx", "x-------", 8, '1', om, {}},
      // f
      {FR_AMR, "x-------", "-xxxxxxx", 1, 'n', acs_in_scs, {}},
      {UMTS_AMR, "xxxxxxxx", "x-------", 1, 'y', acs_in_scs, {}},
      // g
      {FR_AMR, "xxxxx---", "xxxxxxxx", 4, 'y', acs_count, {}},
      {HR_AMR, "xx-x-x-x", "xxxxxxxx", 3, 'y', acs_count, {}},
      {UMTS_AMR, "x--x-x-x", "x--x-x-x", 3, 'n', acs_count, {}},
      // h: only HR_AMR, a high mode in the SCS or in the ACS.
      {HR_AMR, "---x-x-x", "-xxxxxxx", 3, 'n', hr_high, {}},
      {HR_AMR, "x--x-x-x", "xxxxxxxx", 4, 'y', hr_high, {}},
      {HR_AMR, "-x------", "-x------", 1, 'n', hr_high, {}},
      {OHR_AMR, "x--x-x-x", "xxxxxxxx", 4, 'y', accepted, {149, 255, 4, 1}},
  };
  for (const Case& c : cases) {
    for (Side side : {Side::local, Side::distant}) {
      // The ACS is printed with escapes and OM as an integer, so that a NUL in either can be seen
      // in a failure message.
      SCOPED_TRACE(::testing::Message()
                   << (side == Side::local ? "local " : "distant ") << c.type
                   << " " << ::testing::PrintToString(c.acs) << " " << c.scs
                   << " " << c.macs << " " << int{c.om});
      DecisionContext context = testing::marked_context();
      ExplicitSide given{c.type, c.acs, c.scs, c.macs, c.om};
      std::string_view rejection = check_explicit_side(side, given, context);
      Side other = side == Side::local ? Side::distant : Side::local;
      // Holds for accepted and rejected input alike: a check of one side must not write to the
      // other.
      EXPECT_EQ(testing::side_fields(context, other), testing::kMarkedSide);
      if (c.result == accepted) {
        EXPECT_EQ(rejection, "");
        EXPECT_EQ(testing::side_fields(context, side), c.stored);
      } else {
        // The fields of the rejected side are not compared, because the check stores values as it
        // goes: a case that fails on OM has already written its ACS, SCS and MACS.
        EXPECT_EQ(rejection, side == Side::local ? kLocalMessages[c.result]
                                                 : kDistantMessages[c.result]);
      }
    }
  }
}

TEST(ExplicitSide, GsmSideIsNotExamined) {
  for (CodecType type : {GSM_EFR, GSM_FR, GSM_HR}) {
    for (Side side : {Side::local, Side::distant}) {
      SCOPED_TRACE(::testing::Message() << type << " side " << int(side));
      DecisionContext context = testing::marked_context();
      // Each of these values would be rejected for an AMR type, so an empty result shows that the
      // type is tested before the rest.
      ExplicitSide given{type, "abc", "--------", kMin, 'Q'};
      EXPECT_EQ(check_explicit_side(side, given, context), "");
      // Passing the check writes nothing for a GSM type; its values come only from
      // complete_gsm_sides.
      EXPECT_EQ(testing::side_fields(context, Side::local),
                testing::kMarkedSide);
      EXPECT_EQ(testing::side_fields(context, Side::distant),
                testing::kMarkedSide);
    }
  }
}

TEST(ExplicitSide, GsmCompletionSetsOnlyGsmSides) {
  const SideFields gsm = {0, 0, 1, 0};
  struct Case {
    CodecType local;
    CodecType distant;
    SideFields local_fields;
    SideFields distant_fields;
  };
  // Covers GSM on both sides, on one side and on neither, with wideband partners as well, which
  // must keep their marks like the narrow-band ones.
  const Case cases[] = {
      {GSM_EFR, GSM_EFR, gsm, gsm},
      {GSM_FR, FR_AMR, gsm, testing::kMarkedSide},
      {UMTS_AMR, GSM_HR, testing::kMarkedSide, gsm},
      {HR_AMR, OHR_AMR, testing::kMarkedSide, testing::kMarkedSide},
      {FR_AMR_WB, GSM_FR, testing::kMarkedSide, gsm},
      {GSM_HR, UMTS_AMR_WB, gsm, testing::kMarkedSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.local << " " << c.distant);
    DecisionContext context = testing::marked_context();
    // The types are set by hand because the completion decides by the types in the context, not by
    // an argument.
    context.l_Type = c.local;
    context.d_Type = c.distant;
    complete_gsm_sides(context);
    EXPECT_EQ(testing::side_fields(context, Side::local), c.local_fields);
    EXPECT_EQ(testing::side_fields(context, Side::distant), c.distant_fields);
    EXPECT_EQ(context.l_Type, c.local);
    EXPECT_EQ(context.d_Type, c.distant);
  }
}

}  // namespace
}  // namespace tfo
