// What changed between two cases, in words and in number.

#include "api/change_text.h"

#include <gtest/gtest.h>

#include "side_configs.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

using testing::by_number;
using testing::explicit_side;

// Both sides before and after, with the text and count expected once the two have been described
// into one Change.
struct ChangeRow {
  const char* name;
  SideConfig local_before;
  SideConfig local_after;
  SideConfig distant_before;
  SideConfig distant_after;
  const char* text;
  int count;
};

TEST(ChangeText, NumbersModesAndOm) {
  const SideConfig fr3 = by_number(Codec::FR_AMR, "FR_AMR", 3);
  const SideConfig fr10 = by_number(Codec::FR_AMR, "FR_AMR", 10);
  const SideConfig hr1 = by_number(Codec::HR_AMR, "HR_AMR", 1);
  const SideConfig hr9 = by_number(Codec::HR_AMR, "HR_AMR", 9);
  // 12.2, 7.40, 5.90, 4.75 within all modes, OM n.
  const SideConfig fr =
      explicit_side(Codec::FR_AMR, "FR_AMR", 0x95, 0xFF, 4, false);
  // Varies only the ACS and OM of `fr`; SCS and MACS stay as they are, so each difference in the
  // text comes from the arguments.
  auto with = [&fr](std::uint8_t ACS, bool OM) {
    SideConfig side = fr;
    side.ACS = ACS;
    side.OM = OM;
    return side;
  };
  // The masks differ from 0x95 by the modes named: 0x9D adds 0x08 (6.70), 0x14 drops 0x80 and 0x01
  // (12.2 and 4.75), and 0xB5 adds 0x20 (7.95).
  const ChangeRow rows[] = {
      {"a distant number", fr3, fr3, fr3, fr10, "distant: 3 → 10", 1},
      {"both numbers", fr10, fr3, hr1, hr9, "local: 10 → 3, distant: 1 → 9", 2},
      {"a mode added", fr, with(0x9D, false), hr1, hr1, "local ACS: + 6.70", 1},
      {"modes removed, highest first", fr, with(0x14, false), hr1, hr1,
       "local ACS: − 12.2 4.75", 2},
      {"added and removed", hr1, hr1, fr, with(0x1C, false),
       "distant ACS: + 6.70 − 12.2 4.75", 3},
      {"OM alone", hr1, hr1, fr, with(0x95, true), "distant OM: n → y", 1},
      {"ACS and OM", fr, with(0xB5, true), hr1, hr1,
       "local ACS: + 7.95, local OM: n → y", 2},
      {"OM back", with(0x95, true), fr, hr1, hr1, "local OM: y → n", 1},
      {"nothing", fr, fr, hr1, hr1, "", 0},
  };
  for (const ChangeRow& row : rows) {
    SCOPED_TRACE(row.name);
    // One Change takes both sides in turn, so "both numbers" checks the ", " between them and a
    // count that adds up to 2, while an unchanged side must leave no stray comma.
    Change change;
    describe_side_change("local", row.local_before, row.local_after, change);
    describe_side_change("distant", row.distant_before, row.distant_after,
                         change);
    EXPECT_EQ(change.text, row.text);
    EXPECT_EQ(change.count, row.count);
  }
}

// A change of codec type on one side: the type, then what the side's
// configuration becomes, each counted once.
TEST(ChangeText, AnotherCodecType) {
  const SideConfig umts3 = by_number(Codec::UMTS_AMR, "UMTS_AMR", 3);
  // 12.2 alone within all modes, MACS 8, OM n.
  const SideConfig umts_sets =
      explicit_side(Codec::UMTS_AMR, "UMTS_AMR", 0x80, 0xFF, 8, false);
  // Only the type changes. The expected text ends after the type name, so the number that
  // explicit_side leaves here has to be negative.
  SideConfig carried = umts_sets;
  carried.type = Codec::UMTS_AMR_2;
  carried.type_name = "UMTS_AMR_2";
  SideConfig written =
      explicit_side(Codec::FR_AMR, "FR_AMR", 0x35, 0xFD, 4, true);
  // A number on a side still given by explicit sets is what selects the "sets of preferred
  // configuration" wording and the second count.
  written.number = 11;
  const struct {
    const char* name;
    SideConfig before;
    SideConfig after;
    const char* text;
    int count;
  } rows[] = {
      {"the number carried over", umts3,
       by_number(Codec::UMTS_AMR_2, "UMTS_AMR_2", 3),
       "local type: UMTS_AMR → UMTS_AMR_2, number 3", 1},
      {"another number", umts3, by_number(Codec::FR_AMR, "FR_AMR", 5),
       "local type: UMTS_AMR → FR_AMR, number 3 → 5", 2},
      // The side had no number: the words do not read as one carried over.
      {"a number in place of explicit sets", umts_sets,
       by_number(Codec::FR_AMR, "FR_AMR", 7),
       "local type: UMTS_AMR → FR_AMR, sets → number 7", 2},
      {"explicit sets carried over", umts_sets, carried,
       "local type: UMTS_AMR → UMTS_AMR_2", 1},
      {"the sets of a preferred configuration", umts_sets, written,
       "local type: UMTS_AMR → FR_AMR, the sets of preferred configuration 11",
       2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh Change for each row, since text left from the row before would put ", " in front and
    // add to the count.
    Change change;
    describe_type_change("local", row.before, row.after, change);
    EXPECT_EQ(change.text, row.text);
    EXPECT_EQ(change.count, row.count);
  }
}

}  // namespace
}  // namespace tfo
