#include "io/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "memory_io.h"

namespace tfo {
namespace {

using namespace std::string_literals;

// Every piece the input yields, served in reads of at most `chunk` bytes.
std::vector<std::string> pieces_of(const std::string& data, std::size_t chunk) {
  bool read_past_end = false;
  std::vector<std::string> pieces =
      testing::reader_pieces(data, chunk, &read_past_end);
  EXPECT_FALSE(read_past_end);
  return pieces;
}

// Lines are cut into pieces of at most 254 characters after "\r\n" has
// become "\n", whatever the sizes of the reads that deliver them.
TEST(Input, CutsLinesTheSameWayForEveryReadSize) {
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
      {"300 characters: two pieces",
       std::string(300, 'y') + "\n",
       {std::string(254, 'y'), std::string(46, 'y') + "\n"}},
      {"600 characters: three pieces",
       c600 + "\n",
       {c600.substr(0, 254), c600.substr(0, 254), std::string(92, 'c') + "\n"}},
      {"two long lines",
       b254 + "x\n" + b254 + b254 + "\n",
       {b254, "x\n", b254, b254, "\n"}},
      // A carriage return before a line feed is part of the line end.
      {"CRLF", "e\r\n; a\r\n\r\n", {"e\n", "; a\n", "\n"}},
      {"CRLF then LF", "ab\r\ncd\n", {"ab\n", "cd\n"}},
      {"empty lines of both ends", "\r\n\n\r\n", {"\n", "\n", "\n"}},
      {"CRLF counts once", a253 + "\r\n", {a253 + "\n"}},
      {"CRLF after 254", b254 + "\r\n", {b254, "\n"}},
      {"CR CR LF", "; a\r\r\n", {"; a\r\n"}},
      {"CR CR LF alone", "\r\r\n", {"\r\n"}},
      {"CR as the 254th character, CR LF after it",
       a253 + "\r\r\n",
       {a253 + "\r", "\n"}},
      {"CR as the 254th character, a letter after it",
       a253 + "\rz\n",
       {a253 + "\r", "z\n"}},
      {"CR inside a line", "ab\rcd\n", {"ab\rcd\n"}},
      {"lone CRs, one at the end of input", "a\rb\rc\n\r", {"a\rb\rc\n", "\r"}},
      {"CR at the end of input after text", "ab\r", {"ab\r"}},
      {"LF CR", "a\n\rb\n", {"a\n", "\rb\n"}},
      {"NUL bytes", "\0e\0\n\0"s, {"\0e\0\n"s, "\0"s}},
      {"NUL bytes counted",
       std::string(300, '\0'),
       {std::string(254, '\0'), std::string(46, '\0')}},
      {"high bytes", "\x80\xff\xa0\x85\n", {"\x80\xff\xa0\x85\n"}},
  };
  // Whole, in reads of one byte, in reads that split every pair and every
  // "\r\n", and in reads around the piece size.
  const std::size_t chunks[] = {1,   2,   3,   5,   64,
                                253, 254, 255, 256, kInputBlockSize};
  for (const Case& c : cases) {
    for (std::size_t chunk : chunks) {
      SCOPED_TRACE(c.name + ", reads of " + std::to_string(chunk) + " bytes");
      EXPECT_EQ(pieces_of(c.data, chunk), c.pieces);
    }
  }
}

TEST(Input, ReadsLargeBlocks) {
  std::string data;
  for (int i = 0; i < 2000; ++i) data += "FR_AMR 12 HR_AMR 10\n";
  testing::MemorySource source{data};
  testing::Captured captured;
  auto input = testing::memory_input(source);
  auto output = testing::capture_output(captured);
  Piece piece;
  int lines = 0;
  while (read_piece(*input, *output, piece)) ++lines;
  EXPECT_EQ(lines, 2000);
  // 40,000 bytes in one block, then the read that finds the end.
  EXPECT_EQ(source.reads, 2);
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

// A source of short reads whose readiness takes turns, which logs each
// read beside the calls made before it.
struct TurnsSource {
  std::string data;
  std::size_t at = 0;
  int asked = 0;
  std::string log;
};

long turns_read(void* context, char* buffer, std::size_t) {
  auto* source = static_cast<TurnsSource*>(context);
  std::size_t n = std::min<std::size_t>(3, source->data.size() - source->at);
  source->data.copy(buffer, n, source->at);
  source->at += n;
  source->log += "read;";
  return static_cast<long>(n);
}

bool turns_ready(void* context) {
  return static_cast<TurnsSource*>(context)->asked++ % 2 == 0;
}

void log_before_read(void* context, bool ready) {
  static_cast<TurnsSource*>(context)->log += ready ? "ready," : "may wait,";
}

// Each read of a block, also within a piece that spans several, comes
// right after one call that says whether the source had its bytes ready.
TEST(Input, EachReadOfABlockIsPrecededByItsReadiness) {
  TurnsSource source{"ab\r\ncdefg\n", 0, 0, ""};
  auto input = std::make_unique<Input>();
  input->source = InputSource{turns_read, &source, turns_ready};
  BeforeRead before_read{log_before_read, &source};
  Piece piece;
  ASSERT_TRUE(read_piece(*input, before_read, piece));
  EXPECT_EQ(piece.view(), "ab\n");
  ASSERT_TRUE(read_piece(*input, before_read, piece));
  EXPECT_EQ(piece.view(), "cdefg\n");
  EXPECT_FALSE(read_piece(*input, before_read, piece));
  EXPECT_EQ(source.log,
            "ready,read;may wait,read;ready,read;may wait,read;ready,read;");
}

}  // namespace
}  // namespace tfo
