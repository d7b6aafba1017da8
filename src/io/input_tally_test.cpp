#include "io/input_tally.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "memory_io.h"

namespace tfo {
namespace {

// The reader takes pieces until the piece `stop` (or the end of input),
// as the dialogue does up to its exit command; then where it stands.
InputStop stop_after(const std::string& data, const std::string& stop,
                     std::size_t chunk) {
  testing::MemorySource source{data, chunk};
  InputTally tally{InputSource{testing::memory_read, &source}};
  auto input = std::make_unique<Input>();  // its block is large
  input->source = tallied(tally);
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  Piece piece;
  while (read_piece(*input, *output, piece) && piece.view() != stop) {
  }
  return stop_of(*input, tally);
}

TEST(InputTally, CountsTheLinesBegunAndThoseNeverReached) {
  const std::string long_e(254, 'e');
  struct Case {
    const char* name;
    std::string data;
    std::string stop;
    InputStop want;
  };
  const Case cases[] = {
      {"exit mid-file", "a\nb\ne\nc\nd\n", "e\n", {3, 2, 4}},
      {"no final line feed", "a\ne\nc", "e\n", {2, 1, 1}},
      {"exit on the last line", "a\ne\n", "e\n", {2, 0, 0}},
      {"exit on a last line without its feed", "a\ne", "e", {2, 0, 0}},
      {"read to the end", "a\nb", "", {2, 0, 0}},
      {"empty", "", "", {0, 0, 0}},
      {"carriage returns", "a\r\ne\r\nc\r\n", "e\n", {2, 1, 3}},
      {"blank lines unread", "e\n\n\n", "e\n", {1, 2, 2}},
      // The first piece of a long line: the rest of that line is unread,
      // but the line was begun.
      {"exit in a long line's first piece",
       long_e + "eee\nx\n",
       long_e,
       {1, 1, 6}},
      {"a long line's rest ending the input",
       long_e + "eee",
       long_e,
       {1, 0, 3}},
      {"a carriage return at a piece's end",
       std::string(253, 'e') + "\r\nb\n",
       std::string(253, 'e') + "\n",
       {1, 1, 2}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
          std::size_t{254}, kInputBlockSize}) {
      InputStop got = stop_after(c.data, c.stop, chunk);
      EXPECT_EQ(got.lines_read, c.want.lines_read) << c.name << ", " << chunk;
      EXPECT_EQ(got.lines_unread, c.want.lines_unread)
          << c.name << ", " << chunk;
      EXPECT_EQ(got.bytes_unread, c.want.bytes_unread)
          << c.name << ", " << chunk;
    }
  }
}

}  // namespace
}  // namespace tfo
