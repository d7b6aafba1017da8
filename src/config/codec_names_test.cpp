/*
 * Checks the printed names of codec types, AMR modes and AMR-WB modes. The three functions share
 * one signature, so tables of values and expected texts can drive them all through a function
 * pointer. Valid values must give the exact padded name and no error, invalid ones the placeholder
 * together with the function's own message.
 */
#include "config/codec_names.h"

#include <gtest/gtest.h>

#include <string>

namespace tfo {
namespace {

using NameFunction = PrintedName (*)(int);

// For types the value is the type's number, for modes a set with one bit: 8 is bit 3, "6.70".
struct NameCase {
  int value;
  std::string name;
};

// Looks every value up and checks the name, without an error line.
void expect_names(NameFunction function, const NameCase* begin,
                  const NameCase* end) {
  for (const NameCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->value);
    PrintedName name = function(c->value);
    // Made a std::string so that characters are compared, not pointers.
    EXPECT_EQ(std::string(name.text), c->name);
    EXPECT_EQ(name.error, "");
  }
}

TEST(CodecNames, TypeNamesAreElevenCharactersWide) {
  // The trailing blanks are part of the expectation, since callers lay out columns by this width.
  const NameCase cases[] = {
      {HR_AMR, "HR_AMR     "},      {FR_AMR, "FR_AMR     "},
      {UMTS_AMR, "UMTS_AMR   "},    {UMTS_AMR_2, "UMTS_AMR_2 "},
      {OHR_AMR, "OHR_AMR    "},     {FR_AMR_WB, "FR_AMR-WB  "},
      {OHR_AMR_WB, "OHR_AMR-WB "},  {OFR_AMR_WB, "OFR_AMR-WB "},
      {UMTS_AMR_WB, "UMTS_AMR-WB"}, {GSM_EFR, "GSM_EFR    "},
      {GSM_FR, "GSM_FR     "},      {GSM_HR, "GSM_HR     "},
  };
  expect_names(codec_type_name, std::begin(cases), std::end(cases));
}

TEST(CodecNames, ModeNames) {
  const NameCase amr[] = {
      {1, "4.75"},  {2, "5.15"},  {4, "5.90"},  {8, "6.70"},
      {16, "7.40"}, {32, "7.95"}, {64, "10.2"}, {128, "12.2"},
  };
  expect_names(codec_mode_name, std::begin(amr), std::end(amr));
  // Bit 0 means a different mode here than in the AMR table, and the first two names carry a
  // leading blank to reach five characters.
  const NameCase wb[] = {
      {1, " 6.60"}, {2, " 8.85"}, {4, "12.65"}, {8, "15.85"}, {16, "23.85"},
  };
  expect_names(wb_codec_mode_name, std::begin(wb), std::end(wb));
}

TEST(CodecNames, InvalidValuesReportAndGiveThePlaceholder) {
  struct Case {
    // Kept for the trace, as a function pointer doesn't print as a name.
    const char* function_name;
    NameFunction function;
    int value;
    std::string placeholder;
    std::string message;
  };
  const std::string type_error = "ERROR in name of Codec Type()\n";
  const std::string mode_error = "ERROR in Codec Mode ()\n";
  const std::string wb_error = "ERROR in WB Codec Mode ()\n";
  // The values sit on both sides of the limits and among malformed sets: 12 is the first number
  // past the types, 256 and 32 are single bits just past eight and five modes, 3 and 6 hold two
  // bits, and 0 holds none. 128 is a valid AMR mode but no AMR-WB one.
  const Case cases[] = {
      {"codec_type_name", codec_type_name, 12, "????????????", type_error},
      {"codec_type_name", codec_type_name, -1, "????????????", type_error},
      {"codec_type_name", codec_type_name, 1000, "????????????", type_error},
      {"codec_mode_name", codec_mode_name, 0, "????", mode_error},
      {"codec_mode_name", codec_mode_name, 3, "????", mode_error},
      {"codec_mode_name", codec_mode_name, 255, "????", mode_error},
      {"codec_mode_name", codec_mode_name, 256, "????", mode_error},
      {"codec_mode_name", codec_mode_name, -128, "????", mode_error},
      {"wb_codec_mode_name", wb_codec_mode_name, 0, "????", wb_error},
      {"wb_codec_mode_name", wb_codec_mode_name, 32, "????", wb_error},
      {"wb_codec_mode_name", wb_codec_mode_name, 128, "????", wb_error},
      {"wb_codec_mode_name", wb_codec_mode_name, 6, "????", wb_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.function_name << "(" << c.value << ")");
    PrintedName name = c.function(c.value);
    EXPECT_EQ(std::string(name.text), c.placeholder);
    EXPECT_EQ(name.error, c.message);
  }
}

}  // namespace
}  // namespace tfo
