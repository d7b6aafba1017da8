/*
 * Checks the bit-set operations on ModeSet: counting, highest and lowest mode, the subset test and
 * the parsing of the eight-character form. Small tables give expected results by hand, while two
 * exhaustive tests compare the lookups and the parser with plain loops that go one bit or one
 * character at a time. The tests share no state and can run in any order.
 */
#include "config/mode_set.h"

#include <gtest/gtest.h>

#include <string>

namespace tfo {
namespace {

TEST(ModeSet, CountsHighestAndLowest) {
  struct Case {
    ModeSet set;
    int count;
    ModeSet highest;
    ModeSet lowest;
  };
  const Case cases[] = {
      {0x00, 0, 0x00, 0x00}, {0xFF, 8, 0x80, 0x01}, {0x95, 4, 0x80, 0x01},
      {0x1F, 5, 0x10, 0x01}, {0x40, 1, 0x40, 0x40}, {0x0C, 2, 0x08, 0x04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    EXPECT_EQ(count_modes(c.set), c.count);
    EXPECT_EQ(highest_mode(c.set), c.highest);
    EXPECT_EQ(lowest_mode(c.set), c.lowest);
  }
}

// Every set against a count made one mode at a time, and the highest and
// lowest mode found by walking down and up.
TEST(ModeSet, EverySetCountsItsModes) {
  for (int set = 0; set < 256; ++set) {
    SCOPED_TRACE(set);
    int count = 0;
    int highest = 0;
    int lowest = 0;
    for (int mode = 1; mode < 256; mode <<= 1) {
      if ((set & mode) == 0) continue;
      ++count;
      // Modes are visited upwards, so the last one found stays as the highest, while the lowest is
      // kept from the first hit. Both stay 0 for the empty set.
      highest = mode;
      if (lowest == 0) lowest = mode;
    }
    EXPECT_EQ(count_modes(static_cast<ModeSet>(set)), count);
    EXPECT_EQ(highest_mode(static_cast<ModeSet>(set)), highest);
    EXPECT_EQ(lowest_mode(static_cast<ModeSet>(set)), lowest);
  }
}

TEST(ModeSet, ParsesTheEightCharacterForm) {
  struct Case {
    std::string text;
    ModeSet set;
  };
  // "x--x-x-x" gives 128 + 16 + 4 + 1 = 149. The text holding a NUL needs its explicit length, or
  // the string would end after one character and parse as the empty set.
  const Case cases[] = {
      {"x--x-x-x", 149}, {"---x-x-x", 21},  {"--xxxxxx", 63},
      {"x-------", 128}, {"xxxxxxxx", 255}, {"XxXxXxXx", 255},
      {"--------", 0},   {"x+x.x0x ", 170}, {std::string("x\0x-x-x-", 8), 0xAA},
      {"xxxxxxx", 0},    {"xxxxxxxxx", 0},  {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_mode_string(c.text), c.set);
  }
}

// Every byte in every position, among 'x', 'X' and other bytes: only 'x'
// and 'X' mark a mode, the first character the highest.
TEST(ModeSet, EveryByteInEveryPosition) {
  // 'y' differs from 'x' in the lowest bit alone and '\xf8' in the high bit alone, the closest
  // misses for a parser working on whole words.
  for (char rest : {'x', 'X', '-', 'y', '\0', '\xf8'}) {
    for (std::size_t position = 0; position < 8; ++position) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(8, rest);
        text[position] = static_cast<char>(byte);
        int expected = 0;
        for (std::size_t i = 0; i < 8; ++i) {
          if (text[i] == 'x' || text[i] == 'X') expected |= 0x80 >> i;
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(int{parse_mode_string(text)}, expected);
      }
    }
  }
}

TEST(ModeSet, EverySingleModeIsItsOwnHighestAndLowest) {
  for (int bit = 0; bit < 8; ++bit) {
    SCOPED_TRACE(bit);
    ModeSet mode = static_cast<ModeSet>(1u << bit);
    EXPECT_EQ(count_modes(mode), 1);
    EXPECT_EQ(highest_mode(mode), mode);
    EXPECT_EQ(lowest_mode(mode), mode);
  }
}

TEST(ModeSet, WiderIntegersKeepTheirLowEightBits) {
  int wide = 0x1F5;  // 0xF5 in the low byte: 12.2 ... 7.40, 5.90, 4.75
  EXPECT_EQ(count_modes(static_cast<ModeSet>(wide)), 6);
  EXPECT_EQ(highest_mode(static_cast<ModeSet>(wide)), 0x80);
  // Only bits 8 and 9 are set, so the cast leaves the empty set.
  int high_only = 0x300;
  EXPECT_EQ(count_modes(static_cast<ModeSet>(high_only)), 0);
  EXPECT_EQ(lowest_mode(static_cast<ModeSet>(high_only)), 0);
}

TEST(ModeSet, SubsetTest) {
  struct Case {
    ModeSet a;
    ModeSet b;
    bool subset;
  };
  // 0x95 & 0x15 is 0x15, not 0x95, so that pair fails although the reverse holds.
  const Case cases[] = {
      {0x00, 0x00, true},  {0x00, 0x95, true},  {0x95, 0x95, true},
      {0x15, 0x95, true},  {0x1D, 0xFD, true},  {0x95, 0x15, false},
      {0x02, 0xFD, false}, {0x01, 0x00, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.a} << " in " << int{c.b});
    EXPECT_EQ(is_subset(c.a, c.b), c.subset);
  }
}

}  // namespace
}  // namespace tfo
