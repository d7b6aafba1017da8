/*
 * Checks how read_piece cuts input into pieces and how often it goes to the source. Each input of
 * a table runs through pieces_of once per read size, so a cut that depended on where a read ended
 * would show as a mismatch. A second test counts the source's reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/input.h"
#include "memory_io.h"

namespace tfo {
namespace {

std::vector<std::string> pieces_of(const std::string& data, std::size_t chunk) {
  testing::MemorySource source{data, chunk};
  testing::Captured captured;
  auto input = testing::memory_input(source);
  auto output = testing::capture_output(captured);
  std::vector<std::string> pieces;
  Piece piece;
  while (read_piece(*input, *output, piece)) {
    // The view holds only until the next piece is taken, so its characters are copied.
    pieces.emplace_back(piece.view());
  }
  return pieces;
}

// Lines are cut into pieces of at most 254 characters after "\r\n" has
// become "\n", whatever the sizes of the reads that deliver them.
TEST(InputPieces, CutsLinesTheSameWayForEveryReadSize) {
  const std::string x253(253, 'x');
  const std::string x254(254, 'x');
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> pieces;
  };
  // The limit counts characters after conversion: 253 and CR LF make 254, one piece. In "\r\r\n"
  // only the second CR joins the line feed; the first stays as text.
  const Case cases[] = {
      {"empty input", "", {}},
      {"line ends", "ab\r\ncd\n", {"ab\n", "cd\n"}},
      {"carriage return inside a line", "ab\rcd\n", {"ab\rcd\n"}},
      {"empty lines", "\r\n\n\r\n", {"\n", "\n", "\n"}},
      {"last line without line end", "ab\ntail", {"ab\n", "tail"}},
      {"carriage return at the end of input", "tail\r", {"tail\r"}},
      {"253 characters and CR LF fill one piece", x253 + "\r\n", {x253 + "\n"}},
      {"254 characters, then the line end alone", x254 + "\r\n", {x254, "\n"}},
      {"a lone CR as the 254th character",
       x253 + "\r\r\n",
       {x253 + "\r", "\n"}},
      {"long line in pieces",
       std::string(300, 'y') + "\n",
       {std::string(254, 'y'), std::string(46, 'y') + "\n"}},
      {"exactly 254 with its newline",
       std::string(253, 'z') + "\n",
       {std::string(253, 'z') + "\n"}},
  };
  // Reads of 1 part every CR from its LF; 254 does so after 253 characters.
  const std::size_t chunks[] = {1,   2,   3,   5,   64,
                                253, 254, 255, 256, kInputBlockSize};
  for (const Case& c : cases) {
    for (std::size_t chunk : chunks) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(chunk) +
                   " bytes");
      EXPECT_EQ(pieces_of(c.data, chunk), c.pieces);
    }
  }
}

TEST(InputPieces, ReadsLargeBlocks) {
  std::string data;
  // At 20 bytes a line, more than 3276 lines would overflow the 65,536-byte block and need another
  // read.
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

}  // namespace
}  // namespace tfo
