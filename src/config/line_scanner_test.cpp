#include "config/line_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tfo {
namespace {

using namespace std::string_literals;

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

// A pattern written as letters: T text, N number, C character.
std::vector<FieldKind> pattern_of(std::string_view letters) {
  std::vector<FieldKind> pattern;
  for (char letter : letters) {
    pattern.push_back(letter == 'T'   ? FieldKind::text
                      : letter == 'N' ? FieldKind::number
                                      : FieldKind::character);
  }
  return pattern;
}

// A scanned field as text: the text itself, the number in decimal, or the
// character alone.
std::string describe(FieldKind kind, const ScannedField& field) {
  switch (kind) {
    case FieldKind::text:
      return std::string(field.text);
    case FieldKind::number:
      return std::to_string(field.number);
    case FieldKind::character:
      return std::string(1, field.character);
  }
  return "";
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

// The fields of a line's form, as text.
std::vector<std::string> fields_of(LineForm form, const LineFields& fields) {
  std::string_view pattern = form == LineForm::both_by_number     ? "TNTN"
                             : form == LineForm::distant_explicit ? "TNTTTNC"
                             : form == LineForm::both_explicit    ? "TTTNCTTTNC"
                                                                  : "";
  std::vector<FieldKind> kinds = pattern_of(pattern);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    texts.push_back(describe(kinds[i], fields[i]));
  }
  return texts;
}

std::string form_name(LineForm form) {
  switch (form) {
    case LineForm::both_by_number:
      return "both by number";
    case LineForm::distant_explicit:
      return "distant explicit";
    case LineForm::both_explicit:
      return "both explicit";
    case LineForm::none:
      return "none";
  }
  return "?";
}

// The form and fields by the exact scanner, and whether the fast path
// decided the line; where it did, its form and fields must be the same.
struct Scanned {
  LineForm form;
  std::vector<std::string> fields;
  bool fast;
};

Scanned scan_both_ways(const std::string& line) {
  LineFields exact_fields;
  LineForm exact = scan_line_form_exactly(line, exact_fields);
  Scanned scanned{exact, fields_of(exact, exact_fields), false};
  LineFields fast_fields;
  LineForm fast = LineForm::none;
  if (scan_plain_line(line, fast_fields, fast)) {
    scanned.fast = true;
    EXPECT_EQ(form_name(fast), form_name(exact))
        << ::testing::PrintToString(line);
    EXPECT_EQ(fields_of(fast, fast_fields), scanned.fields)
        << ::testing::PrintToString(line);
  }
  LineFields fields;
  EXPECT_EQ(form_name(scan_line_form(line, fields)), form_name(exact));
  EXPECT_EQ(fields_of(exact, fields), scanned.fields);
  return scanned;
}

TEST(LineScanner, FastPathTakesTheCommonLines) {
  struct Case {
    std::string line;
    LineForm form;
  };
  const std::string pad(40, ' ');
  const Case cases[] = {
      {"FR_AMR      12                       HR_AMR     10\n",
       LineForm::both_by_number},
      {"FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 "
       "n\n",
       LineForm::both_explicit},
      {"UMTS_AMR_2  1                        HR_AMR     ---x-x-x --xxxxxx 3 "
       "n\n",
       LineForm::distant_explicit},
      {"GSM_EFR 1 GSM_EFR 1", LineForm::both_by_number},
      {"\tFR_AMR\t12\t \tHR_AMR\t10\t\n", LineForm::both_by_number},
      {"FR_AMR 1 HR_AMR 1 and whatever follows\n", LineForm::both_by_number},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 no\n",
       LineForm::both_explicit},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3 yes more\n",
       LineForm::distant_explicit},
      {"not a case\n", LineForm::none},
      {"\n", LineForm::none},
      {"", LineForm::none},
      {"   \t  \n", LineForm::none},
      {"fr_amr 12 HR_AMR 10\n", LineForm::both_by_number},
      {"FR_AMR 999999999 HR_AMR 0000000\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR x--x-x-x\n", LineForm::none},
      {"FR_AMR 12 HR_AMR x--x-x-x xxxxxxxx\n", LineForm::none},
      {"FR_AMR 12 HR_AMR x--x-x-x xxxxxxxx 4\n", LineForm::none},
      // Tokens across word and mask boundaries.
      {pad + pad + "FR_AMR 12 HR_AMR 10\n", LineForm::both_by_number},
      {"UMTS_AMR_2 -------x -------x 5 y UMTS_AMR2 x-x-x--- x-x-xx-- 7 y",
       LineForm::both_explicit},
      {"UMTS_AMR_2 -------x -------x 5 y UMTS_AMR2 x-x-x--- x-x-xx-- 7 y\n",
       LineForm::both_explicit},
      {pad + pad + pad + pad + pad + pad + "a 1 b 22222222\n",
       LineForm::both_by_number},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    Scanned scanned = scan_both_ways(c.line);
    EXPECT_TRUE(scanned.fast);
    EXPECT_EQ(form_name(scanned.form), form_name(c.form));
  }
}

// Lines the fast path leaves to the exact scanner, whatever they turn out to
// be: a sign or digits running into letters where a number is scanned, more
// digits than it reads itself, a first OM that is not alone, white space
// other than blanks and tabs, NUL, bytes from 0x7F up, lines of 256 bytes
// and more.
TEST(LineScanner, FastPathLeavesStrangeLinesToTheExactScanner) {
  struct Case {
    std::string line;
    LineForm form;
  };
  const Case cases[] = {
      {"FR_AMR +12 HR_AMR 10\n", LineForm::both_by_number},
      {"FR_AMR -1 HR_AMR 10\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR -10\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR 4y\n", LineForm::both_by_number},
      {"FR_AMR 12abc HR_AMR 10\n", LineForm::none},
      {"FR_AMR 12x HR_AMR 10 x y\n", LineForm::none},
      {"FR_AMR 1234567890 HR_AMR 10\n", LineForm::both_by_number},
      {"FR_AMR 99999999999999999999 HR_AMR 10\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3n\n", LineForm::distant_explicit},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx +3 n\n", LineForm::distant_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx 4y HR_AMR ---x-x-x --xxxxxx 3 n\n",
       LineForm::both_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx 4 yes HR_AMR ---x-x-x --xxxxxx 3 n\n",
       LineForm::none},
      {"UMTS_AMR x------- xxxxxxxx 1 no UMTS_AMR_2 x------- xxxxxxxx 1 nah\n",
       LineForm::none},
      {"FR_AMR x--x-x-x xxxxxxxx 4 yHR_AMR ---x-x-x --xxxxxx 3 n z\n",
       LineForm::both_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx -4 y HR_AMR ---x-x-x --xxxxxx 3 n\n",
       LineForm::both_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3y\n",
       LineForm::both_explicit},
      {"FR_AMR\r12 HR_AMR 10\n", LineForm::both_by_number},
      {"FR_AMR 12\vHR_AMR\f10\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR 10\r\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR\n10\n", LineForm::both_by_number},
      {"FR\0AMR 12 HR_AMR 10\n"s, LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR 10\0"s, LineForm::both_by_number},
      {"FR_AMR\x80 12 HR_AMR 10\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR\xff 10\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR 10 \x7f\n", LineForm::both_by_number},
      {"FR_AMR 12 HR_AMR \x1f"
       "10\n",
       LineForm::none},
      {std::string(200, ' ') + "a 1 b " + std::string(30, '2') + "\n",
       LineForm::both_by_number},
      {std::string(250, ' ') + "a 1 b 2\n", LineForm::both_by_number},
      {std::string(256, 'a'), LineForm::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    Scanned scanned = scan_both_ways(c.line);
    EXPECT_FALSE(scanned.fast);
    EXPECT_EQ(form_name(scanned.form), form_name(c.form));
  }
}

// Random lines from the pieces of every form and from pieces that break
// them: the fast path, where it decides, and scan_line_form always give
// what the exact scanner gives, and the fast path decides most lines made
// of plain pieces.
TEST(LineScanner, FastPathAgreesWithTheExactScannerOnRandomLines) {
  const std::string plain[] = {
      "FR_AMR",    "HR_AMR",   "UMTS_AMR_2", "GSM_EFR",  "FR_AMR-WB",
      "x--x-x-x",  "xxxxxxxx", "---x-x-x",   "--xxxxxx", "0",
      "1",         "4",        "12",         "15",       "007",
      "999999999", "y",        "n",          "yes",      "no",
      "Y",         "-",        "+",          "x",        "e",
      ";",         "h",        "a1",         "--",       "-x",
  };
  const std::string strange[] = {
      "+5",
      "-5",
      "4y",
      "3n",
      "12abc",
      "1234567890",
      "99999999999999999999",
      "-2147483649",
      "\r",
      "\v",
      "\f",
      "\n",
      "\0"s,
      "\x80",
      "\xff",
      "\x7f",
      "\x01",
      "x\0x"s,
      "FR\xa0"
      "AMR",
      "+",
      "-0",
  };
  const std::string separators[] = {
      " ", " ", " ", "  ", "\t", " \t ", std::string(25, ' '), ""};
  std::uint64_t state = 28062;
  auto next = [&state](std::size_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % n);
  };
  long plain_lines = 0;
  long plain_decided = 0;
  int forms[4] = {};
  for (int n = 0; n < 100000; ++n) {
    bool plain_only = n % 2 == 0;
    std::string line;
    if (next(2) == 0) line += separators[next(std::size(separators))];
    std::size_t tokens = 1 + next(12);
    for (std::size_t i = 0; i < tokens; ++i) {
      if (i > 0) {
        std::string separator = separators[next(std::size(separators))];
        // Two plain tokens need a separator to stay two.
        if (separator.empty() && plain_only) separator = " ";
        line += separator;
      }
      line += !plain_only && next(6) == 0 ? strange[next(std::size(strange))]
                                          : plain[next(std::size(plain))];
    }
    if (next(3) == 0) line += separators[next(std::size(separators))];
    if (next(8) != 0) line += "\n";
    SCOPED_TRACE(::testing::PrintToString(line));
    Scanned scanned = scan_both_ways(line);
    ++forms[static_cast<int>(scanned.form)];
    if (plain_only) {
      ++plain_lines;
      plain_decided += scanned.fast ? 1 : 0;
    }
  }
  // Every form turns up, and the fast path decides nearly all plain lines:
  // it leaves only those whose first OM is not alone.
  for (int count : forms) EXPECT_GT(count, 100);
  EXPECT_GT(plain_decided, plain_lines * 9 / 10);
}

// The token mask by words and by the machine's widest reads, against the
// bytes one by one, on random texts of every length up to the longest.
TEST(LineScanner, TokenMaskBothWays) {
  const std::string bytes = "FR_AMR-xX12 \t y;\x7f\x80\xff\r\v\n\0"s;
  std::uint64_t state = 6201;
  auto next = [&state](std::size_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % n);
  };
  for (int n = 0; n < 20000; ++n) {
    std::size_t size = next(kMaxPlainLine);
    // Mostly plain texts, some with one odd byte or more.
    std::size_t choices = n % 3 == 0 ? bytes.size() : 15;
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += bytes[next(choices)];
    SCOPED_TRACE(::testing::PrintToString(text));
    bool plain = true;
    TokenMask expected{};
    for (std::size_t i = 0; i < size; ++i) {
      auto byte = static_cast<unsigned char>(text[i]);
      if ((byte < 0x20 && byte != '\t') || byte >= 0x7F) plain = false;
      if (byte > 0x20 && byte < 0x7F)
        expected[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    TokenMask by_words;
    TokenMask widest;
    ASSERT_EQ(plain_token_mask_by_words(text, by_words), plain);
    ASSERT_EQ(plain_token_mask(text, widest), plain);
    if (plain) {
      EXPECT_EQ(by_words, expected);
      EXPECT_EQ(widest, expected);
    }
  }
}

}  // namespace
}  // namespace tfo
