// tfo-query json in the test process: every object as case_json writes it
// for the piece decided alone, whether the memo of configurations held its
// tail or not, and the console's commands and pieces.

#include "query/json_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/case_json.h"
#include "api/decide_piece.h"
#include "api/memory_sink.h"
#include "query/case_memo.h"

namespace tfo {
namespace {

std::vector<std::string> json_lines(std::string_view text,
                                    JsonLinesOptions options = {}) {
  auto input = std::make_unique<Input>();
  input->source = memory_input(text);
  MemoryStreams streams;
  std::unique_ptr<Output> output = memory_output(streams);
  write_json_lines(*input, *output, options);
  flush_output(*output);
  EXPECT_EQ(streams.err, "");
  std::vector<std::string> lines;
  std::string_view out = streams.out;
  for (std::size_t end = out.find('\n'); end != std::string_view::npos;
       end = out.find('\n')) {
    lines.emplace_back(out.substr(0, end));
    out.remove_prefix(end + 1);
  }
  EXPECT_EQ(out, "") << "a last object without its newline";
  return lines;
}

// The reference: the piece decided on its own and its object written whole.
std::string object_of(std::string_view piece, LineOrigin origin,
                      const Suggestions* suggestions = nullptr) {
  std::string_view text = piece;
  if (text.ends_with('\n')) text.remove_suffix(1);
  return case_json(text, decide_piece(piece), origin, suggestions);
}

TEST(JsonLines, RepeatedConfigurationsAsDecidedAlone) {
  // The same configurations again, written otherwise (spacing, the other
  // spelling of a name, a number for the same sets) and between others:
  // each object as the line decided alone.
  const std::vector<std::string> pieces = {
      "FR_AMR 12 HR_AMR 10\n",
      "FR_AMR      12                       HR_AMR     10\n",
      "UMTS_AMR_2 1 HR_AMR ---x-x-x --xxxxxx 3 n\n",
      "UMTS_AMR2 1 HR_AMR ---x-x-x --xxxxxx 3 n\n",
      "FR_AMR 1 FR_AMR 1\n",
      "FR_AMR x--x-x-x x--x-x-x 4 n FR_AMR x--x-x-x x--x-x-x 4 n\n",
      "FR_AMR 16 HR_AMR 1\n",
      "FR_AMR 12 HR_AMR 10 and words after it\n",
      "GSM_FR 1 GSM_FR 2\n",
      "GSM_FR 3 GSM_FR 2\n",
      "UMTS_AMR-WB 5 FR_AMR_WB 0\n",
      "UMTS_AMR_WB 5 FR_AMR-WB 0\n",
      "FR_AMR 1 FR_AMR 1\n",
  };
  std::string input;
  for (const std::string& piece : pieces) input += piece;
  std::vector<std::string> lines = json_lines(input);
  ASSERT_EQ(lines.size(), pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(lines[i], object_of(pieces[i], {i + 1, 1})) << pieces[i];
  }
}

TEST(JsonLines, CommandsPiecesAndLineNumbers) {
  // A comment, "h" and a blank line before the case; a line of 300
  // characters in two pieces, the second rejected on its own; "e" ends.
  std::string long_line = "FR_AMR 1 FR_AMR 1" + std::string(237, ' ') +
                          "HR_AMR 1 HR_AMR 1" + std::string(29, ' ') + "\r\n";
  std::string input =
      "; remark\nh\n\nFR_AMR 12 HR_AMR 10\r\n" + long_line + "e\nx\n";
  std::vector<std::string> lines = json_lines(input);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], object_of("\n", {3, 1}));
  EXPECT_EQ(lines[1], object_of("FR_AMR 12 HR_AMR 10\n", {4, 1}));
  EXPECT_EQ(lines[2],
            object_of(std::string_view(long_line).substr(0, 254), {5, 1}));
  EXPECT_EQ(lines[3], object_of(long_line.substr(254, 46) + "\n", {5, 2}));
  EXPECT_NE(lines[2].find(R"("accepted":true)"), std::string::npos);
}

TEST(JsonLines, SuggestionsForEachLine) {
  std::vector<std::string> lines =
      json_lines("UMTS_AMR 2 UMTS_AMR_2 4\nx\n", {true, 3});
  ASSERT_EQ(lines.size(), 2u);
  Suggestions three = suggest("UMTS_AMR 2 UMTS_AMR_2 4", 3);
  ASSERT_EQ(three.list.size(), 3u);
  EXPECT_EQ(lines[0], object_of("UMTS_AMR 2 UMTS_AMR_2 4\n", {1, 1}, &three));
  Suggestions refused = suggest("x");
  EXPECT_EQ(lines[1], object_of("x\n", {2, 1}, &refused));
}

TEST(CaseMemo, AKeyFindsItsSlotAgainAmongMoreKeysThanSlots) {
  auto memo = std::make_unique<CaseMemo>();
  CaseKey key{};
  const auto keys = static_cast<std::int32_t>(2 * CaseMemo::kSlots);
  for (std::int32_t n = 0; n < keys; ++n) {
    key[2] = n % 256;
    key[7] = n / 256;
    CaseMemo::Slot& slot = memo_slot(*memo, key);
    if (slot.filled && slot.key == key) continue;
    slot.filled = true;
    slot.key = key;
    ASSERT_EQ(&memo_slot(*memo, key), &slot) << n;
  }
  std::size_t filled = 0;
  for (const CaseMemo::Slot& slot : memo->slots) filled += slot.filled;
  // Probing fills the table nearly full before keys take others' slots.
  EXPECT_GT(filled, CaseMemo::kSlots * 9 / 10);
}

}  // namespace
}  // namespace tfo
