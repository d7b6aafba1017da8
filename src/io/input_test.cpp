#include "io/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_io.h"

namespace tfo {
namespace {

using namespace std::string_literals;

// Every piece the input yields, served in reads of at most `chunk` bytes.
std::vector<std::string> pieces_of(const std::string& data, std::size_t chunk) {
  testing::MemorySource source{data, chunk};
  auto input = testing::memory_input(source);
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  std::vector<std::string> pieces;
  Piece piece;
  while (read_piece(*input, *output, piece)) {
    pieces.emplace_back(piece.view());
    if (pieces.size() > data.size() + 1) break;  // a piece per byte at most
  }
  EXPECT_FALSE(read_piece(*input, *output, piece));
  return pieces;
}

TEST(Input, CutsLinesIntoPieces) {
  const std::string a253(253, 'a');
  const std::string b254(254, 'b');
  const std::string c600(600, 'c');
  struct Case {
    std::string name;
    std::string data;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"empty input", "", {}},
      {"lines",
       "e\n\nGSM_EFR 1 GSM_EFR 1\n",
       {"e\n", "\n", "GSM_EFR 1 GSM_EFR 1\n"}},
      {"last line without newline", "h\nFR_AMR 1", {"h\n", "FR_AMR 1"}},
      {"254 with the newline", a253 + "\n", {a253 + "\n"}},
      {"255 with the newline: the newline alone is the last piece",
       b254 + "\n",
       {b254, "\n"}},
      {"254 without a newline at the end", b254, {b254}},
      {"600 characters",
       c600 + "\n",
       {c600.substr(0, 254), c600.substr(0, 254), std::string(92, 'c') + "\n"}},
      {"two long lines",
       b254 + "x\n" + b254 + b254 + "\n",
       {b254, "x\n", b254, b254, "\n"}},
      // A carriage return before a line feed is part of the line end.
      {"CRLF", "e\r\n; a\r\n\r\n", {"e\n", "; a\n", "\n"}},
      {"CRLF counts once", a253 + "\r\n", {a253 + "\n"}},
      {"CRLF after 254", b254 + "\r\n", {b254, "\n"}},
      {"CR CR LF", "; a\r\r\n", {"; a\r\n"}},
      {"lone CR", "a\rb\rc\n\r", {"a\rb\rc\n", "\r"}},
      {"LF CR", "a\n\rb\n", {"a\n", "\rb\n"}},
      {"CR at 254 before a letter", a253 + "\rz\n", {a253 + "\r", "z\n"}},
      {"NUL bytes", "\0e\0\n\0"s, {"\0e\0\n"s, "\0"s}},
      {"NUL bytes counted",
       std::string(300, '\0'),
       {std::string(254, '\0'), std::string(46, '\0')}},
      {"high bytes", "\x80\xff\xa0\x85\n", {"\x80\xff\xa0\x85\n"}},
  };
  for (const Case& c : cases) {
    // Whole, in reads of one byte, and in reads that split every pair.
    for (std::size_t chunk : {kInputBlockSize, std::size_t{1}, std::size_t{2},
                              std::size_t{3}, std::size_t{254}}) {
      SCOPED_TRACE(c.name + ", reads of " + std::to_string(chunk));
      EXPECT_EQ(pieces_of(c.data, chunk), c.pieces);
    }
  }
}

TEST(Input, CrlfSplitAcrossTwoReads) {
  // "a\r" in the first read, "\nb\n" in the second.
  EXPECT_EQ(pieces_of("a\r\nb\n", 2), (std::vector<std::string>{"a\n", "b\n"}));
  // The carriage return ends the first read and the input.
  EXPECT_EQ(pieces_of("ab\r", 3), (std::vector<std::string>{"ab\r"}));
  // "\r\r" then "\n".
  EXPECT_EQ(pieces_of("\r\r\n", 2), (std::vector<std::string>{"\r\n"}));
}

struct FailingSource {
  std::string data;
  int reads = 0;
};

// Delivers `data` in the first read, then reports a read error.
long failing_read(void* context, char* buffer, std::size_t capacity) {
  auto* source = static_cast<FailingSource*>(context);
  if (source->reads++ > 0) return -1;
  std::size_t n = std::min(capacity, source->data.size());
  source->data.copy(buffer, n);
  return static_cast<long>(n);
}

TEST(Input, ReadErrorEndsTheInput) {
  FailingSource source{"e\nabc", 0};
  auto input = std::make_unique<Input>();
  input->source = InputSource{failing_read, &source};
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  Piece piece;
  ASSERT_TRUE(read_piece(*input, *output, piece));
  EXPECT_EQ(piece.view(), "e\n");
  ASSERT_TRUE(read_piece(*input, *output, piece));
  EXPECT_EQ(piece.view(), "abc");
  EXPECT_FALSE(read_piece(*input, *output, piece));
  EXPECT_FALSE(read_piece(*input, *output, piece));
}

struct WatchingSource {
  const testing::Captured* captured;
  std::string seen_at_read;  // standard output as it was at the first read
  int reads = 0;
};

long watching_read(void* context, char*, std::size_t) {
  auto* source = static_cast<WatchingSource*>(context);
  if (source->reads++ == 0) source->seen_at_read = source->captured->out;
  return 0;
}

TEST(Input, OutputIsFlushedBeforeWaitingForInput) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  WatchingSource source{&captured, "", 0};
  auto input = std::make_unique<Input>();
  input->source = InputSource{watching_read, &source};
  write_out(*output, " \nYour input, please:\n\n");
  Piece piece;
  EXPECT_FALSE(read_piece(*input, *output, piece));
  EXPECT_EQ(source.seen_at_read, " \nYour input, please:\n\n");
}

}  // namespace
}  // namespace tfo
