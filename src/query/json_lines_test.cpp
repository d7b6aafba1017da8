// tfo-query json in the test process: every object as case_json writes it
// for the piece decided alone, whether the memo of configurations held its
// tail or not, and the console's commands and pieces.

#include "query/json_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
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

TEST(JsonLines, BatchesOfManyLinesAsDecidedAlone) {
  // 6,000 lines, several batches and blocks: some 400 configurations, each
  // again within a batch and across batches, between rejected lines,
  // comments and a line of two pieces; each object as the line decided
  // alone.
  const std::vector<std::string> types = {
      "FR_AMR",     "HR_AMR",      "UMTS_AMR", "UMTS_AMR_2",
      "OFR_AMR-WB", "UMTS_AMR-WB", "GSM_FR"};
  std::uint32_t state = 7;
  auto next = [&state](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  std::vector<std::string> pieces;
  std::vector<LineOrigin> origins;
  std::string input;
  std::size_t line = 0;
  for (int i = 0; i < 6000; ++i) {
    ++line;
    std::uint32_t kind = next(40);
    std::string text;
    if (kind == 0) {
      input += "; a comment\n";
      continue;
    }
    if (kind == 1) {
      text = "FR_AMR 1 FR_AMR 1" + std::string(250, ' ') + "HR_AMR 1 FR_AMR 2";
      input += text + '\n';
      pieces.push_back(text.substr(0, 254));
      origins.push_back({line, 1});
      pieces.push_back(text.substr(254) + '\n');
      origins.push_back({line, 2});
      continue;
    }
    if (kind == 2) {
      text = "FR_AMR 16 HR_AMR " + std::to_string(next(20));
    } else {
      text = types.at(next(3)) + ' ' + std::to_string(next(12)) + ' ' +
             types.at(next(types.size())) + ' ' + std::to_string(next(8));
    }
    input += text + '\n';
    pieces.push_back(text + '\n');
    origins.push_back({line, 1});
  }
  std::vector<std::string> lines = json_lines(input);
  ASSERT_EQ(lines.size(), pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    ASSERT_EQ(lines[i], object_of(pieces[i], origins[i])) << pieces[i];
  }
}

// A source that hands out one line a read and counts the objects written
// before each read.
struct LineByLine {
  std::vector<std::string> lines;
  std::size_t given = 0;
  MemoryStreams* streams = nullptr;
  std::vector<std::size_t> objects_before;
};

long read_one_line(void* context, char* buffer, std::size_t capacity) {
  auto& source = *static_cast<LineByLine*>(context);
  const std::string& out = source.streams->out;
  source.objects_before.push_back(
      static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')));
  if (source.given == source.lines.size()) return 0;
  const std::string& line = source.lines[source.given++];
  EXPECT_LE(line.size(), capacity);
  std::copy(line.begin(), line.end(), buffer);
  return static_cast<long>(line.size());
}

TEST(JsonLines, EveryObjectIsWrittenBeforeTheReaderWaits) {
  // Lines that come one at a time, as from someone typing: before each
  // read, the object of every line before it is out.
  LineByLine source;
  source.lines = {
      "FR_AMR 12 HR_AMR 10\n",     "FR_AMR 12 HR_AMR 10\n", "x\n", "; remark\n",
      "UMTS_AMR 2 UMTS_AMR_2 2\n", "FR_AMR 1 FR_AMR 1\n"};
  MemoryStreams streams;
  source.streams = &streams;
  auto input = std::make_unique<Input>();
  input->source = InputSource{read_one_line, &source};
  std::unique_ptr<Output> output = memory_output(streams);
  write_json_lines(*input, *output, {});
  flush_output(*output);
  EXPECT_EQ(source.objects_before,
            (std::vector<std::size_t>{0, 1, 2, 3, 3, 4, 5}));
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

// The key numbered `n`, apart from all others.
CaseKey numbered_key(std::int32_t n) {
  CaseKey key{};
  key[2] = n % 256;
  key[7] = n / 256;
  return key;
}

// One look-up of key `n` in a batch of its own, whose tail of `size` bytes
// is offered on a miss; true where it was held, with the bytes it was given.
bool look_up(CaseMemo& memo, std::int32_t n, std::size_t size) {
  CaseKey key = numbered_key(n);
  std::uint32_t hash = case_hash(key);
  std::string tail(size, static_cast<char>('a' + n % 26));
  next_memo_batch(memo);
  if (std::optional<std::string_view> held = remembered_tail(memo, key, hash)) {
    EXPECT_EQ(*held, tail) << n;
    return true;
  }
  remember_tail(memo, key, hash, tail);
  return false;
}

TEST(CaseMemo, SmallTailsFillNearlyEverySlotAndAreFoundAgain) {
  auto memo = std::make_unique<CaseMemo>();
  const auto keys = static_cast<std::int32_t>(2 * CaseMemo::kSlots);
  for (std::int32_t n = 0; n < keys; ++n) look_up(*memo, n, 40);
  std::size_t filled = 0;
  for (CaseMemo::Slot& slot : memo->slots) {
    if (!slot.filled) continue;
    ++filled;
    std::optional<std::string_view> held =
        remembered_tail(*memo, slot.key, slot.hash);
    ASSERT_TRUE(held);
    ASSERT_EQ(held->data(), slot.tail.data());
  }
  // Probing fills the table nearly full before a key finds no slot.
  EXPECT_GT(filled, CaseMemo::kSlots * 9 / 10);
}

// Tails of 2,000 bytes: the budget holds some 6,000 of them.
constexpr std::size_t kLargeTail = 2000;
constexpr auto kHeldLarge =
    static_cast<std::int32_t>(CaseMemo::kBudget / kLargeTail);

TEST(CaseMemo, TailsStayWithinTheBudgetAndTheOnesHeldStay) {
  // Each configuration once, three times as many as fit: the first ones
  // stay, none of the later ones turns them over.
  auto memo = std::make_unique<CaseMemo>();
  for (std::int32_t n = 0; n < 3 * kHeldLarge; ++n) {
    look_up(*memo, n, kLargeTail);
    ASSERT_LE(memo->bytes, CaseMemo::kBudget);
  }
  EXPECT_GT(memo->bytes, CaseMemo::kBudget * 9 / 10);
  std::int32_t first_held = 0;
  for (std::int32_t n = 0; n < kHeldLarge / 2; ++n) {
    first_held += look_up(*memo, n, kLargeTail);
  }
  EXPECT_GT(first_held, kHeldLarge / 2 * 9 / 10);
}

TEST(CaseMemo, ConfigurationsThatRepeatTakeThePlaceOfThoseThatDoNot) {
  // The budget full of configurations seen once; then 500 new ones, each
  // three times between others seen once: they are held in the end.
  auto memo = std::make_unique<CaseMemo>();
  std::int32_t once = 0;
  for (; once < 2 * kHeldLarge; ++once) look_up(*memo, once, kLargeTail);
  const std::int32_t repeated = 100000;
  for (int round = 0; round < 3; ++round) {
    for (std::int32_t n = repeated; n < repeated + 500; ++n) {
      look_up(*memo, n, kLargeTail);
      look_up(*memo, once++, kLargeTail);
    }
  }
  std::int32_t held = 0;
  for (std::int32_t n = repeated; n < repeated + 500; ++n) {
    held += look_up(*memo, n, kLargeTail);
  }
  EXPECT_GT(held, 450);
}

TEST(CaseMemo, TailsFoundInABatchKeepTheirBytesUntilTheNextBatch) {
  // The budget full of tails seen once, a batch finds the first hundred,
  // then offers three times as many new ones, each seen three times: none
  // of the tails found gives way, and their bytes stay as they were.
  auto memo = std::make_unique<CaseMemo>();
  for (std::int32_t n = 0; n < kHeldLarge; ++n) look_up(*memo, n, kLargeTail);
  next_memo_batch(*memo);
  std::vector<std::string_view> found;
  for (std::int32_t n = 0; n < 100; ++n) {
    CaseKey key = numbered_key(n);
    std::optional<std::string_view> held =
        remembered_tail(*memo, key, case_hash(key));
    if (held) found.push_back(*held);
  }
  ASSERT_GT(found.size(), 90U);
  const std::int32_t fresh = 200000;
  for (std::int32_t n = fresh; n < fresh + 3 * kHeldLarge; ++n) {
    CaseKey key = numbered_key(n);
    std::uint32_t hash = case_hash(key);
    for (int time = 0; time < 3; ++time) remembered_tail(*memo, key, hash);
    remember_tail(*memo, key, hash, std::string(kLargeTail, 'Z'));
    ASSERT_LE(memo->bytes, CaseMemo::kBudget);
  }
  for (std::string_view tail : found) {
    ASSERT_EQ(tail.find_first_not_of(tail.front()), std::string_view::npos);
    EXPECT_NE(tail.front(), 'Z');
  }
}

TEST(CaseMemo, ACycleOfMoreConfigurationsThanFitKeepsItsHits) {
  // Twice as many configurations as fit, in turn, four times over: a
  // memo that let each new one in would hit none of them.
  auto memo = std::make_unique<CaseMemo>();
  const std::int32_t keys = 2 * kHeldLarge;
  std::int32_t hits = 0;
  for (int round = 0; round < 4; ++round) {
    hits = 0;
    for (std::int32_t n = 0; n < keys; ++n) {
      hits += look_up(*memo, n, kLargeTail);
    }
  }
  EXPECT_GT(hits, kHeldLarge * 8 / 10);
}

}  // namespace
}  // namespace tfo
