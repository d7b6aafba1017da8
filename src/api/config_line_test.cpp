// Lines written back from the sides of a case: their exact text, and that
// the console takes each of them and reads the same sides from it.

#include "api/config_line.h"

#include <gtest/gtest.h>

#include <string>

#include "side_configs.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

using testing::by_number;
using testing::explicit_side;

// 0x01 and 0x80 pin the two ends of the text, so a reversed bit order fails here; 0x95 has bits 7,
// 4, 2 and 0 set.
TEST(ModeSetText, HighestModeFirst) {
  EXPECT_EQ(mode_set_text(0x95), "x--x-x-x");
  EXPECT_EQ(mode_set_text(0x01), "-------x");
  EXPECT_EQ(mode_set_text(0x80), "x-------");
  EXPECT_EQ(mode_set_text(0xFF), "xxxxxxxx");
  EXPECT_EQ(mode_set_text(0x00), "--------");
}

// The two sides serve twice: as input for config_line, and as what decide_case must read back from
// `line`.
struct LineRow {
  const char* name;
  SideConfig local;
  SideConfig distant;
  std::string line;
};

// Checks the round trip: the sides are written as a line, the line is decided, and the sides in
// the result are compared with those written. The lines must therefore be ones the parser accepts,
// not merely well formed.
TEST(ConfigLine, TheConsoleReadsTheSameSides) {
  const LineRow rows[] = {
      {"both by number", by_number(Codec::FR_AMR, "FR_AMR", 12),
       by_number(Codec::HR_AMR, "HR_AMR", 10), "FR_AMR 12 HR_AMR 10"},
      {"wideband names", by_number(Codec::UMTS_AMR_WB, "UMTS_AMR-WB", 5),
       by_number(Codec::FR_AMR_WB, "FR_AMR-WB", 0),
       "UMTS_AMR-WB 5 FR_AMR-WB 0"},
      {"distant explicit", by_number(Codec::UMTS_AMR_2, "UMTS_AMR_2", 1),
       explicit_side(Codec::HR_AMR, "HR_AMR", 0x15, 0x3F, 3, false),
       "UMTS_AMR_2 1 HR_AMR ---x-x-x --xxxxxx 3 n"},
      {"both explicit",
       explicit_side(Codec::FR_AMR, "FR_AMR", 0x95, 0xFF, 4, true),
       explicit_side(Codec::HR_AMR, "HR_AMR", 0x15, 0x3F, 3, false),
       "FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n"},
      {"MACS 8",
       explicit_side(Codec::UMTS_AMR, "UMTS_AMR", 0x80, 0xFF, 8, true),
       explicit_side(Codec::UMTS_AMR_2, "UMTS_AMR_2", 0x80, 0x80, 1, false),
       "UMTS_AMR x------- xxxxxxxx 8 y UMTS_AMR_2 x------- x------- 1 n"},
      {"explicit GSM side", by_number(Codec::FR_AMR, "FR_AMR", 1),
       explicit_side(Codec::GSM_FR, "GSM_FR", 0, 0, 1, false),
       "FR_AMR 1 GSM_FR -------- -------- 1 n"},
  };
  for (const LineRow& row : rows) {
    SCOPED_TRACE(row.name);
    // An ASSERT ends the whole test, so the rows after a wrong line are not tried; the trace names
    // the row that stopped it.
    ASSERT_EQ(config_line(row.local, row.distant), row.line);
    const CaseResult r = decide_case(row.line);
    ASSERT_TRUE(r.accepted) << r.errors;
    // Pairs of pointers let one body check local and distant without copying a SideConfig; `row`
    // and `r` both outlive the loop.
    for (const auto& [written, read] : {std::pair{&row.local, &r.local},
                                        std::pair{&row.distant, &r.distant}}) {
      EXPECT_EQ(read->type, written->type);
      // decide_case returns the name from the codec table, not the spelling in the line, so rows
      // must use the table's form, such as "FR_AMR-WB".
      EXPECT_EQ(read->type_name, written->type_name);
      // The line of a numbered side carries no sets, yet the result holds those its number stands
      // for, so only explicit sides can be compared field by field.
      if (written->given == Given::explicit_sets) {
        EXPECT_EQ(read->ACS, written->ACS);
        EXPECT_EQ(read->SCS, written->SCS);
        EXPECT_EQ(read->MACS, written->MACS);
        EXPECT_EQ(read->OM, written->OM);
      }
    }
  }
}

}  // namespace
}  // namespace tfo
