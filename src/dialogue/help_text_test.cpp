/*
 * Prints the help text into memory, cuts it into lines and checks them against the fixed layout,
 * the real line parser and the table of codec names. Each test prints afresh and asserts 30 lines
 * before it indexes them, as a shorter list would be read past its end.
 */
#include "dialogue/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/codec_names.h"
#include "config/line_parser.h"
#include "memory_io.h"

namespace tfo {
namespace {

std::vector<std::string> help_lines() {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  print_help(*output);
  // Without the flush the text could still sit in the writer and the capture be incomplete.
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.err, "");
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (std::string::size_type end;
       (end = captured.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(captured.out.substr(start, end - start));
  }
  // The loop keeps only text that ends in a newline; an unfinished last line would be dropped
  // unnoticed without this check.
  EXPECT_EQ(start, captured.out.size()) << "text after the last newline";
  return lines;
}

TEST(HelpText, ThirtyLinesOfSixtyNineCharacters) {
  std::vector<std::string> lines = help_lines();
  ASSERT_EQ(lines.size(), 30u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(lines[i].size(), 69u);
  }
  EXPECT_EQ(lines[0], std::string(69, '='));
  EXPECT_EQ(lines[29], std::string(69, '='));
  // Numbers count from 1, so 3 means lines[2].
  for (int number : {3, 7, 10, 12, 16, 18, 21, 23}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(lines[number - 1], std::string(69, ' '));
  }
}

TEST(HelpText, EveryExampleLineIsAccepted) {
  std::vector<std::string> lines = help_lines();
  ASSERT_EQ(lines.size(), 30u);
  for (int number = 24; number <= 29; ++number) {
    SCOPED_TRACE(lines[number - 1]);
    DecisionContext context;
    EXPECT_EQ(parse_configuration_line(lines[number - 1] + "\n", context), "");
  }
}

// The lines that list the codec types name every one, as it is printed.
TEST(HelpText, ListsEveryCodecType) {
  std::vector<std::string> lines = help_lines();
  ASSERT_EQ(lines.size(), 30u);
  const std::string list = lines[3] + lines[4] + lines[5];
  for (std::string_view name : kTypeNames) {
    std::string unpadded(name.substr(0, name.find(' ')));
    // The blanks on both sides demand a whole word: UMTS_AMR must not count as found inside
    // UMTS_AMR_2.
    EXPECT_NE(list.find(" " + unpadded + " "), std::string::npos) << unpadded;
  }
}

}  // namespace
}  // namespace tfo
