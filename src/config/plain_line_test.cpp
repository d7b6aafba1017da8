#include "config/plain_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/line_scanner.h"
#include "scanned_fields.h"
#include "xorshift.h"

namespace tfo {
namespace {

using namespace std::string_literals;
using testing::fields_of;
using testing::form_name;

// The form and fields by the exact scanner, and whether the fast path
// decided the line; where it did, its form and fields must be the same.
struct Scanned {
  Form form;
  std::vector<std::string> fields;
  bool fast;
};

Scanned scan_both_ways(const std::string& line) {
  LineFields exact_fields;
  Form exact = scan_line_form_exactly(line, exact_fields);
  Scanned scanned{exact, fields_of(exact, exact_fields), false};
  LineFields fast_fields;
  Form fast = Form::none;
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

TEST(PlainLine, FastPathTakesTheCommonLines) {
  struct Case {
    std::string line;
    Form form;
  };
  const std::string pad(40, ' ');
  const Case cases[] = {
      {"FR_AMR      12                       HR_AMR     10\n",
       Form::both_by_number},
      {"FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 "
       "n\n",
       Form::both_explicit},
      {"UMTS_AMR_2  1                        HR_AMR     ---x-x-x --xxxxxx 3 "
       "n\n",
       Form::distant_explicit},
      {"GSM_EFR 1 GSM_EFR 1", Form::both_by_number},
      {"\tFR_AMR\t12\t \tHR_AMR\t10\t\n", Form::both_by_number},
      {"FR_AMR 1 HR_AMR 1 and whatever follows\n", Form::both_by_number},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 no\n",
       Form::both_explicit},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3 yes more\n",
       Form::distant_explicit},
      {"not a case\n", Form::none},
      {"\n", Form::none},
      {"", Form::none},
      {"   \t  \n", Form::none},
      {"fr_amr 12 HR_AMR 10\n", Form::both_by_number},
      {"FR_AMR 999999999 HR_AMR 0000000\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR x--x-x-x\n", Form::none},
      {"FR_AMR 12 HR_AMR x--x-x-x xxxxxxxx\n", Form::none},
      {"FR_AMR 12 HR_AMR x--x-x-x xxxxxxxx 4\n", Form::none},
      // Tokens across word and mask boundaries.
      {pad + pad + "FR_AMR 12 HR_AMR 10\n", Form::both_by_number},
      {"UMTS_AMR_2 -------x -------x 5 y UMTS_AMR2 x-x-x--- x-x-xx-- 7 y",
       Form::both_explicit},
      {"UMTS_AMR_2 -------x -------x 5 y UMTS_AMR2 x-x-x--- x-x-xx-- 7 y\n",
       Form::both_explicit},
      {pad + pad + pad + pad + pad + pad + "a 1 b 22222222\n",
       Form::both_by_number},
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
TEST(PlainLine, FastPathLeavesStrangeLinesToTheExactScanner) {
  struct Case {
    std::string line;
    Form form;
  };
  const Case cases[] = {
      {"FR_AMR +12 HR_AMR 10\n", Form::both_by_number},
      {"FR_AMR -1 HR_AMR 10\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR -10\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR 4y\n", Form::both_by_number},
      {"FR_AMR 12abc HR_AMR 10\n", Form::none},
      {"FR_AMR 12x HR_AMR 10 x y\n", Form::none},
      {"FR_AMR 1234567890 HR_AMR 10\n", Form::both_by_number},
      {"FR_AMR 99999999999999999999 HR_AMR 10\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3n\n", Form::distant_explicit},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx +3 n\n", Form::distant_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx 4y HR_AMR ---x-x-x --xxxxxx 3 n\n",
       Form::both_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx 4 yes HR_AMR ---x-x-x --xxxxxx 3 n\n",
       Form::none},
      {"UMTS_AMR x------- xxxxxxxx 1 no UMTS_AMR_2 x------- xxxxxxxx 1 nah\n",
       Form::none},
      {"FR_AMR x--x-x-x xxxxxxxx 4 yHR_AMR ---x-x-x --xxxxxx 3 n z\n",
       Form::both_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx -4 y HR_AMR ---x-x-x --xxxxxx 3 n\n",
       Form::both_explicit},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3y\n",
       Form::both_explicit},
      {"FR_AMR\r12 HR_AMR 10\n", Form::both_by_number},
      {"FR_AMR 12\vHR_AMR\f10\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR 10\r\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR\n10\n", Form::both_by_number},
      {"FR\0AMR 12 HR_AMR 10\n"s, Form::both_by_number},
      {"FR_AMR 12 HR_AMR 10\0"s, Form::both_by_number},
      {"FR_AMR\x80 12 HR_AMR 10\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR\xff 10\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR 10 \x7f\n", Form::both_by_number},
      {"FR_AMR 12 HR_AMR \x1f"
       "10\n",
       Form::none},
      {std::string(200, ' ') + "a 1 b " + std::string(30, '2') + "\n",
       Form::both_by_number},
      {std::string(250, ' ') + "a 1 b 2\n", Form::both_by_number},
      {std::string(256, 'a'), Form::none},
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
TEST(PlainLine, FastPathAgreesWithTheExactScannerOnRandomLines) {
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
  testing::Xorshift random{28062};
  auto next = [&random](std::size_t n) {
    return testing::next_below(random, n);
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

}  // namespace
}  // namespace tfo
