/*
 * Holds expand_preferred_config to expected values written out here, apart from the tables it
 * reads itself. For each type, accepted_numbers builds a map from the numbers that must be
 * accepted to the four fields they give; a number absent from the map must be rejected with the
 * side's message. The test runs each type with each tried number on both sides, looks the number
 * up in that map and then compares the fields that must stay as they were.
 */
#include "config/preferred_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "side_fields.h"

namespace tfo {
namespace {

using testing::SideFields;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Every number tried for every type.
std::vector<std::int32_t> numbers_tried() {
  // These six and 16 lie outside the table of choices made when compiling, so they go through
  // choose_config at run time, while 0 to 15 are read from the table.
  std::vector<std::int32_t> numbers = {kMin, -100, -1, 17, 100, kMax};
  for (std::int32_t n = 0; n <= 16; ++n) numbers.push_back(n);
  return numbers;
}

// Table A, numbers 0 to 15.
const SideFields kTableA[16] = {
    {0x01, 0x01, 1, 0}, {0x95, 0x95, 4, 0}, {0x04, 0x04, 1, 0},
    {0x08, 0x08, 1, 0}, {0x10, 0x10, 1, 0}, {0x20, 0x20, 1, 0},
    {0x40, 0x40, 1, 0}, {0x80, 0x80, 1, 0}, {0x05, 0x05, 2, 0},
    {0x0D, 0x0D, 3, 0}, {0x1D, 0x1D, 4, 0}, {0x1D, 0xFD, 4, 1},
    {0x4D, 0x4D, 4, 0}, {0x4D, 0xFD, 4, 1}, {0xA5, 0xA5, 4, 0},
    {0xA5, 0xFD, 4, 1},
};

// Table B, numbers 0 to 5.
const SideFields kTableB[6] = {
    {0x07, 0x07, 3, 0}, {0x07, 0x1F, 4, 1}, {0x0F, 0x0F, 4, 0},
    {0x0F, 0x1F, 4, 1}, {0x17, 0x17, 4, 0}, {0x17, 0x1F, 4, 1},
};

// The numbers each type accepts and what they give; every other number of
// numbers_tried() is rejected.
std::map<std::int32_t, SideFields> accepted_numbers(CodecType type) {
  std::map<std::int32_t, SideFields> accepted;
  switch (type) {
    case HR_AMR:
      // 6, 7 and 11 to 15 stay out of the map, so HR_AMR must reject them.
      for (std::int32_t n : {0, 2, 3, 4, 5, 8, 9, 10}) accepted[n] = kTableA[n];
      // Not the entry of table A: 0x95 without its top bit is 0x15, which has three bits set, so
      // MACS is 3 instead of 4.
      accepted[1] = {0x15, 0x15, 3, 0};
      break;
    case FR_AMR:
    case UMTS_AMR:
    case UMTS_AMR_2:
    case OHR_AMR:
      for (std::int32_t n = 0; n <= 15; ++n) accepted[n] = kTableA[n];
      break;
    case FR_AMR_WB:
    case OHR_AMR_WB:
      accepted[0] = accepted[1] = {0x07, 0x07, 3, 0};
      break;
    case OFR_AMR_WB:
    case UMTS_AMR_WB:
      for (std::int32_t n = 0; n <= 5; ++n) accepted[n] = kTableB[n];
      break;
    case GSM_EFR:
    case GSM_FR:
    case GSM_HR:
      // A GSM side takes its fixed values for any number up to 15.
      for (std::int32_t n : numbers_tried()) {
        // Negative numbers are accepted too, since choose_config settles the GSM types before it
        // turns negatives away: kMin, -100 and -1 pass, while 16, 17, 100 and kMax fail.
        if (n <= 15) accepted[n] = {0x00, 0x00, 1, 0};
      }
      break;
  }
  return accepted;
}

TEST(PreferredConfig, EveryNumberOfEveryTypeOnBothSides) {
  const std::string local_message =
      "\a\aERROR in local Codec Type: This Preferred Configuration is not "
      "allowed \n";
  const std::string distant_message =
      "\a\aERROR in distant Codec Type: This Preferred Configuration is not "
      "allowed \n";
  // The comparisons with this context rely on marked_context filling every context alike.
  const DecisionContext untouched = testing::marked_context();
  for (int t = 0; t < kCodecTypeCount; ++t) {
    CodecType type = static_cast<CodecType>(t);
    std::map<std::int32_t, SideFields> accepted = accepted_numbers(type);
    for (std::int32_t number : numbers_tried()) {
      for (Side side : {Side::local, Side::distant}) {
        Side other = side == Side::local ? Side::distant : Side::local;
        SCOPED_TRACE(::testing::Message()
                     << "type " << t << " number " << number << " side "
                     << (side == Side::local ? "local" : "distant"));
        // A new context for each call keeps a value stored in an earlier pass from being taken for
        // one stored now.
        DecisionContext context = testing::marked_context();
        std::string_view rejection =
            expand_preferred_config(type, number, side, context);
        auto found = accepted.find(number);
        if (found != accepted.end()) {
          EXPECT_EQ(rejection, "");
          EXPECT_EQ(testing::side_fields(context, side), found->second);
        } else {
          EXPECT_EQ(rejection,
                    side == Side::local ? local_message : distant_message);
        }
        // Nothing but the side's four fields is written.
        EXPECT_EQ(testing::side_fields(context, other),
                  testing::side_fields(untouched, other));
        EXPECT_EQ(context.l_Type, untouched.l_Type);
        EXPECT_EQ(context.d_Type, untouched.d_Type);
        EXPECT_EQ(context.oACS, untouched.oACS);
        EXPECT_EQ(context.cSCS, untouched.cSCS);
        EXPECT_EQ(context.iACS, untouched.iACS);
        EXPECT_EQ(context.c_MACS, untouched.c_MACS);
      }
    }
  }
}

}  // namespace
}  // namespace tfo
