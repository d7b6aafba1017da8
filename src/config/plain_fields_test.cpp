#include "config/plain_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "scanned_fields.h"

namespace tfo {
namespace {

// The tokens of a line whose tokens are separated by single blanks.
PlainTokens tokens_of(const std::string& line) {
  PlainTokens tokens{line.data(), 0, {}};
  std::size_t begin = 0;
  while (begin < line.size() && tokens.count < kLineFields) {
    std::size_t end = line.find(' ', begin);
    if (end == std::string::npos) end = line.size();
    tokens.at[2 * tokens.count] = static_cast<std::uint8_t>(begin);
    tokens.at[2 * tokens.count + 1] = static_cast<std::uint8_t>(end);
    ++tokens.count;
    begin = end + 1;
  }
  return tokens;
}

std::string match_name(Match match) {
  return match == Match::yes ? "yes" : match == Match::no ? "no" : "undecided";
}

TEST(PlainFields, NumberField) {
  struct Case {
    std::string token;
    Match match;
    std::int32_t number;  // where yes
  };
  const Case cases[] = {
      {"0", Match::yes, 0},
      {"12", Match::yes, 12},
      {"007", Match::yes, 7},
      {"999999999", Match::yes, 999999999},
      // Left to the exact scanner: ten digits and more, signs before a
      // digit, digits running into other characters.
      {"1000000000", Match::undecided, 0},
      {"+5", Match::undecided, 0},
      {"-5", Match::undecided, 0},
      {"4y", Match::undecided, 0},
      {"12-", Match::undecided, 0},
      // No number starts here, as the exact scanner finds as well.
      {"+", Match::no, 0},
      {"-x", Match::no, 0},
      {"--5", Match::no, 0},
      {"x5", Match::no, 0},
      {"/", Match::no, 0},
      {":", Match::no, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    PlainTokens tokens = tokens_of(c.token);
    ScannedField field{};
    ASSERT_EQ(match_name(plain_number_field(tokens, 0, field)),
              match_name(c.match));
    if (c.match == Match::yes) {
      EXPECT_EQ(field.number, c.number);
    }
    // A token that is missing is no number.
    EXPECT_EQ(match_name(plain_number_field(tokens, 1, field)), "no");
  }
}

// The forms in their order against the tokens of lines, a token per field:
// missing tokens and numbers that are none fail a form, and the next one is
// tried; a character field wants its token alone where more fields follow.
// Undecided lines name no form.
TEST(PlainFields, FormsTokenByToken) {
  struct Case {
    std::string line;
    bool decided;
    Form form;
  };
  const Case cases[] = {
      {"FR_AMR 12 HR_AMR 10", true, Form::both_by_number},
      {"FR_AMR 12 HR_AMR 10 x y z", true, Form::both_by_number},
      {"FR_AMR 12 HR_AMR", true, Form::none},
      {"FR_AMR 12 HR_AMR x--x-x-x", true, Form::none},
      {"FR_AMR +12 HR_AMR 10", false, Form::none},
      {"FR_AMR 12 HR_AMR +10", false, Form::none},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3 n", true, Form::distant_explicit},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3 yes", true,
       Form::distant_explicit},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3", true, Form::none},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3y", false, Form::none},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx n 3", true, Form::none},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n", true,
       Form::both_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx 4 yes HR_AMR ---x-x-x --xxxxxx 3 n", false,
       Form::none},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3", true,
       Form::none},
      {"FR_AMR x--x-x-x xxxxxxxx y 4 HR_AMR ---x-x-x --xxxxxx 3 n", true,
       Form::none},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR 10", true, Form::none},
      // Ten tokens that fit two forms: the first wins.
      {"FR_AMR 1 HR_AMR 2 GSM_FR 3 y UMTS_AMR 4 n", true, Form::both_by_number},
      {"", true, Form::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PlainTokens tokens = tokens_of(c.line);
    LineFields fields;
    Form form = Form::none;
    ASSERT_EQ(match_plain_line(tokens, fields, form), c.decided);
    EXPECT_EQ(testing::form_name(form), testing::form_name(c.form));
  }
}

}  // namespace
}  // namespace tfo
