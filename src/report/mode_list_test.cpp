// The mode lists of the explanation from their table: the text of every
// set, narrow-band and wideband, as the modes written one by one give it.

#include "report/mode_list.h"

#include <gtest/gtest.h>

namespace tfo {
namespace {

TEST(ModeList, EverySetAsItsModesOneByOne) {
  for (bool wideband : {false, true}) {
    for (unsigned set = 0; set < 256; ++set) {
      auto modes = static_cast<ModeSet>(set);
      std::string by_modes;
      append_mode_list_by_modes(by_modes, modes, wideband, " ");
      std::string line = "x";
      append_mode_list(line, modes, wideband);
      EXPECT_EQ(line, "x" + by_modes) << set << (wideband ? " wideband" : "");
      EXPECT_EQ(mode_list(modes, wideband), by_modes);
    }
  }
}

TEST(ModeList, NamesAsTheConsoleWritesThem) {
  EXPECT_EQ(mode_list(0, false), "none");
  EXPECT_EQ(mode_list(0xFF, false), "12.2 10.2 7.95 7.40 6.70 5.90 5.15 4.75");
  EXPECT_EQ(mode_list(0x15, true), "23.85 12.65 6.60");
  // AMR-WB has five modes; the others are named as no mode.
  EXPECT_EQ(mode_list(0x21, true), "none 6.60");
  std::string rule;
  append_mode_list_by_modes(rule, 0xC0, false, " or ");
  EXPECT_EQ(rule, "12.2 or 10.2");
}

}  // namespace
}  // namespace tfo
