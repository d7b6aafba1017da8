// The report's layout where a batch makes it wide: the grid of type pairs
// cut into grids that fit 80 columns, every column in one of them; the
// lists of lines of files with long names broken between lines.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "api/batch_summary.h"
#include "config/codec_names.h"

namespace tfo {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The report's lines are counted in characters: the arrows and minus signs
// of the changes' words take three bytes and one column.
std::size_t columns_of(const std::string& line) {
  std::size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

TEST(SummaryText, AWideGridIsCutIntoGridsThatFit) {
  // HR_AMR against each of the twelve types, 10,000 lines each: twelve
  // columns of five digits, 85 columns in one grid.
  std::string batch;
  for (std::string_view padded : kTypeNames) {
    std::string line =
        "HR_AMR 1 " + std::string(without_padding(padded)) + " 1\n";
    for (int i = 0; i < 10000; ++i) batch += line;
  }
  BatchSummary summary;
  summary_start_file(summary, "wide.txt");
  summary_feed(summary, batch);
  summary_end_file(summary);
  summary_finish(summary);
  ASSERT_EQ(summary.cases, 120000u);
  std::vector<std::string> lines = lines_of(summary_text(summary));
  std::vector<std::string> heads;
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    EXPECT_LE(columns_of(line), 80u) << line;
    if (line.starts_with("             ") &&
        line.find("(1") != std::string::npos)
      heads.push_back(line);
    if (line.starts_with("  HR_AMR ")) rows.push_back(line);
  }
  // Two grids of six columns, each with its row of counts.
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0], "                (1)   (2)   (3)   (4)   (5)   (6)");
  EXPECT_EQ(heads[1], "                (7)   (8)   (9)  (10)  (11)  (12)");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "  HR_AMR      10000 10000 10000 10000 10000 10000");
  EXPECT_EQ(rows[1], "  HR_AMR      10000 10000 10000 10000 10000 10000");
}

TEST(SummaryText, ListsOfLinesInFilesOfLongNamesAreBroken) {
  // Three files of a rejected line and a case short of immediate TFO, each
  // named by 55 characters: a list of three of their lines takes 190.
  BatchSummary summary;
  for (char cell : {'1', '2', '3'}) {
    summary_start_file(summary, std::string(50, 'd') + "/cell" + cell);
    summary_feed(summary, "XX 1\nUMTS_AMR 1 FR_AMR 1\n");
    summary_end_file(summary);
  }
  summary_finish(summary);
  ASSERT_EQ(summary.rejected.count, 3u);
  ASSERT_FALSE(summary.changes.empty());
  std::string text = summary_text(summary);
  for (const std::string& line : lines_of(text)) {
    EXPECT_LE(columns_of(line), 80u) << line;
  }
  // Every line of the rejections' list is named, each on a line of its own.
  std::string names = std::string(50, 'd') + "/cell";
  EXPECT_NE(text.find("          lines " + names + "1:1,\n            " +
                      names + "2:1,\n            " + names + "3:1\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace tfo
