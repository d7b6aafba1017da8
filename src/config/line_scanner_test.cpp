#include "config/line_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scanned_fields.h"

namespace tfo {
namespace {

using namespace std::string_literals;
using testing::describe;
using testing::pattern_of;

TEST(LineScanner, WhiteSpaceIsExactlySixCharacters) {
  const std::string white = " \t\n\v\f\r";
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char c = static_cast<char>(byte);
    EXPECT_EQ(is_white(c), white.find(c) != std::string::npos);
  }
}

TEST(LineScanner, FirstToken) {
  struct Case {
    std::string line;
    std::string token;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\r\n\v\f", ""},
      {";", ";"},
      {"; remark\n", ";"},
      {";remark\n", ";remark"},
      {"  \t;\tremark", ";"},
      {"\v\fe\n", "e"},
      {"e and more", "e"},
      {"exit\n", "exit"},
      {"e\0 x"s, "e\0"s},
      {"\tUMTS_AMR_WB\x01\x02\x03x-x\x20UMTS", "UMTS_AMR_WB\x01\x02\x03x-x"},
      {"\0"s, "\0"s},
      {"\xa0h\n", "\xa0h"},
      {"\x85;", "\x85;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    EXPECT_EQ(first_token(c.line), c.token);
  }
}

// line_command says what first_token would.
TEST(LineScanner, LineCommand) {
  const std::string lines[] = {"",
                               "\n",
                               ";",
                               "; remark\n",
                               ";remark",
                               "  \t;\tremark",
                               "\v\fe\n",
                               "e and more",
                               "exit\n",
                               "e\0 x"s,
                               "\0"s,
                               "\xa0h\n",
                               "\x85;",
                               "h",
                               "h\n",
                               "h\r\n",
                               "hh",
                               "e",
                               "e\t",
                               "e;",
                               ";;",
                               std::string(20, ' ') + "h",
                               std::string(20, ' ') + "help",
                               std::string(7, ' ') + ";",
                               "x",
                               "-",
                               "FR_AMR 12 HR_AMR 10\n",
                               "\xff",
                               "h\xff",
                               " e\v",
                               " e\f"};
  for (const std::string& line : lines) {
    SCOPED_TRACE(::testing::PrintToString(line));
    std::string_view token = first_token(line);
    char expected =
        token == ";" || token == "e" || token == "h" ? token[0] : '\0';
    EXPECT_EQ(line_command(line), expected);
  }
}

TEST(LineScanner, ScansFieldsUntilOneCannotBeFilled) {
  struct Case {
    std::string line;
    std::string pattern;
    std::vector<std::string> fields;  // as many as are filled
  };
  const Case cases[] = {
      {"FR_AMR      12                       HR_AMR     10\n",
       "TNTN",
       {"FR_AMR", "12", "HR_AMR", "10"}},
      // Every white space character separates, also several in a row.
      {" \t\n\v\f\rFR_AMR\t\v12\f\rHR_AMR\n10\n",
       "TNTN",
       {"FR_AMR", "12", "HR_AMR", "10"}},
      // Runs of blanks of every length, alone and mixed with other white
      // space, up to the end of the line.
      {"        FR_AMR        12\t               HR_AMR       \v         10",
       "TNTN",
       {"FR_AMR", "12", "HR_AMR", "10"}},
      {"5                ", "NC", {"5"}},
      {"5        ", "NC", {"5"}},
      {"5       \t        \r\n", "NC", {"5"}},
      {"5                n", "NC", {"5", "n"}},
      {"5   \0   \t       \x01 "s, "NCCC", {"5", "\0"s, "\x01"}},
      {"FR_AMR12", "TN", {"FR_AMR12"}},
      // Tokens longer than eight bytes, one ending the line, and tokens
      // holding bytes just below and above the blank and beyond 0x7F.
      {"xxxxxxxx\txxxxxxxxx\vxxxxxxxxxxxxxxxx\nxxxxxxxxxxxxxxxxx",
       "TTTT",
       {"xxxxxxxx", "xxxxxxxxx", "xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxx"}},
      {"a\x01!b\x1f!\x7f\x80\xff\0!cdefgh!\x08\x0e 5"s,
       "TN",
       {"a\x01!b\x1f!\x7f\x80\xff\0!cdefgh!\x08\x0e"s, "5"}},
      {"\x1f\x1f\x1f\x1f\x1f\x1f\x1f\x1f\x1f!\r!"s,
       "TT",
       {"\x1f\x1f\x1f\x1f\x1f\x1f\x1f\x1f\x1f!", "!"}},
      {"+5 -7 +0 -0 007", "NNNNN", {"5", "-7", "0", "0", "7"}},
      // A number needs no white space after its digits.
      {"4y", "NC", {"4", "y"}},
      {"3n\n", "NC", {"3", "n"}},
      {"12abc", "NT", {"12", "abc"}},
      {"0x10", "NT", {"0", "x10"}},
      {"1.5", "NT", {"1", ".5"}},
      // A character field takes one character and leaves the rest.
      {"yes HR_AMR", "CT", {"y", "es"}},
      {"4yes", "NCT", {"4", "y", "es"}},
      {"  \t n", "C", {"n"}},
      {"4 5", "NC", {"4", "5"}},
      {"-", "C", {"-"}},
      // A sign needs a digit right after it.
      {"+ 5", "N", {}},
      {"-", "N", {}},
      {"--5", "N", {}},
      {"+-5", "N", {}},
      {"x--x-x-x", "N", {}},
      {"n", "N", {}},
      // Digits beyond the 32-bit range give the nearest bound.
      {"2147483647", "N", {"2147483647"}},
      {"2147483648", "N", {"2147483647"}},
      {"+2147483648", "N", {"2147483647"}},
      {"4294967297", "N", {"2147483647"}},
      {"99999999999999999999999999", "N", {"2147483647"}},
      {"-2147483648", "N", {"-2147483648"}},
      {"-2147483649", "N", {"-2147483648"}},
      {"-99999999999999999999999999", "N", {"-2147483648"}},
      {"00000000000000000000000000042", "N", {"42"}},
      {"99999999999999999999y", "NC", {"2147483647", "y"}},
      // NUL and the bytes 0x80 to 0xFF are parts of tokens.
      {"FR\0AMR 1"s, "TN", {"FR\0AMR"s, "1"}},
      {"x\0x-x-x-"s, "T", {"x\0x-x-x-"s}},
      {" \0x"s, "CT", {"\0"s, "x"}},
      {"\x80\xff\xa0\x85 7", "TN", {"\x80\xff\xa0\x85", "7"}},
      {"\xa0", "C", {"\xa0"}},
      // The scan stops at the first field it cannot fill.
      {"FR_AMR 12 HR_AMR", "TNTN", {"FR_AMR", "12", "HR_AMR"}},
      {"FR_AMR 12 HR_AMR ---x-x-x", "TNTN", {"FR_AMR", "12", "HR_AMR"}},
      {"FR_AMR x--x-x-x xxxxxxxx 4 yes HR_AMR ---x-x-x --xxxxxx 3 n",
       "TTTNCTTTNC",
       {"FR_AMR", "x--x-x-x", "xxxxxxxx", "4", "y", "es", "HR_AMR",
        "---x-x-x"}},
      {"5 ", "NC", {"5"}},
      {"5", "NC", {"5"}},
      {"", "T", {}},
      {"   \n", "T", {}},
      {"", "C", {}},
      // Whatever follows the last field is ignored.
      {"a 1 b 2 c d e", "TNTN", {"a", "1", "b", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line) + " as " + c.pattern);
    std::vector<FieldKind> pattern = pattern_of(c.pattern);
    std::vector<ScannedField> fields(pattern.size());
    int filled = scan_fields(c.line, pattern, fields);
    ASSERT_EQ(filled, static_cast<int>(c.fields.size()));
    for (int i = 0; i < filled; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(describe(pattern[i], fields[i]), c.fields[i]);
    }
  }
}

// Each form scanned from the start of the line, in their order: the first
// whose fields are all filled wins, whatever follows its last field.
TEST(LineScanner, ScansTheFormsInTheirOrder) {
  struct Case {
    std::string line;
    Form form;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"FR_AMR      12                       HR_AMR     10\n",
       Form::both_by_number,
       {"FR_AMR", "12", "HR_AMR", "10"}},
      {"FR_AMR 12 HR_AMR 10 x--x-x-x xxxxxxxx 4 y\n",
       Form::both_by_number,
       {"FR_AMR", "12", "HR_AMR", "10"}},
      {"UMTS_AMR_2  1                        HR_AMR     ---x-x-x --xxxxxx 3 "
       "n\n",
       Form::distant_explicit,
       {"UMTS_AMR_2", "1", "HR_AMR", "---x-x-x", "--xxxxxx", "3", "n"}},
      // A number needs no white space after it, and the distant OM takes
      // the first character of its word.
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3no",
       Form::distant_explicit,
       {"FR_AMR", "12", "HR_AMR", "---x-x-x", "--xxxxxx", "3", "n"}},
      {"FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 "
       "n\n",
       Form::both_explicit,
       {"FR_AMR", "x--x-x-x", "xxxxxxxx", "4", "y", "HR_AMR", "---x-x-x",
        "--xxxxxx", "3", "n"}},
      // A local OM of "yes" leaves "es" as the distant type.
      {"FR_AMR x--x-x-x xxxxxxxx 4 yes ---x-x-x --xxxxxx 3 n\n",
       Form::both_explicit,
       {"FR_AMR", "x--x-x-x", "xxxxxxxx", "4", "y", "es", "---x-x-x",
        "--xxxxxx", "3", "n"}},
      {"FR_AMR x--x-x-x xxxxxxxx 4 yes HR_AMR ---x-x-x --xxxxxx 3 n\n",
       Form::none,
       {}},
      // No form has an explicit local side and a distant number.
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR 10\n", Form::none, {}},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3\n", Form::none, {}},
      {"\t\v\f\r\n", Form::none, {}},
      {"", Form::none, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    LineFields fields;
    Form form = scan_line_form_exactly(c.line, fields);
    ASSERT_EQ(testing::form_name(form), testing::form_name(c.form));
    EXPECT_EQ(testing::fields_of(form, fields), c.fields);
  }
}

}  // namespace
}  // namespace tfo
