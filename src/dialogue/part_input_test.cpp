#include "dialogue/part_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_io.h"

namespace tfo {
namespace {

// The pieces the reader takes from `text` in reads of `chunk` bytes: for
// each read after the first, the bytes read before it and where the first
// piece that the reader takes after it begins.
struct ReadPoint {
  std::uint64_t read_end;
  std::uint64_t first_piece;
};

std::vector<ReadPoint> read_points(const std::string& text, std::size_t chunk) {
  testing::MemorySource source{text, chunk};
  auto input = testing::memory_input(source);
  // The bytes read before each read.
  struct Log {
    testing::MemorySource* source;
    std::vector<std::uint64_t> reads;
  } log{&source, {}};
  BeforeRead log_read{[](void* context, bool) {
                        auto& log = *static_cast<Log*>(context);
                        log.reads.push_back(log.source->position);
                      },
                      &log};
  std::vector<ReadPoint> points;
  Piece piece;
  for (;;) {
    // Where this piece begins: every byte read, less those left in the block.
    std::uint64_t begins = source.position - (input->end - input->start);
    std::size_t reads = log.reads.size();
    if (!read_piece(*input, log_read, piece)) break;
    // Each read made while taking this piece has it for its first piece.
    for (std::size_t i = reads; i < log.reads.size(); ++i) {
      if (log.reads[i] > 0) points.push_back({log.reads[i], begins});
    }
  }
  return points;
}

// Where the last line feed among the first `end` bytes ends (0 if none).
std::uint64_t line_start(const std::string& text, std::uint64_t end) {
  std::size_t at = text.rfind('\n', end == 0 ? std::string::npos : end - 1);
  return at == std::string::npos || end == 0 ? 0 : at + 1;
}

TEST(FirstPieceAfterRead, AgreesWithTheReaderOnEveryRead) {
  const std::string long_line(700, 'x');
  const std::string cases[] = {
      "FR_AMR 12 HR_AMR 10\nGSM_EFR 1 GSM_EFR 1\n",
      long_line + "\n" + long_line + "\r\n" + "ab\r\ncd\n",
      std::string(253, 'a') + "\r\n" + std::string(254, 'b') + "\r\n" +
          std::string(508, 'c') + "\r" + std::string(5, 'd') + "\n",
      std::string(254, 'a') + std::string(254, '\r') + "\n\n\n",
      "\r\r\n\r" + std::string(600, ' ') + "\r\n",
  };
  for (const std::string& text : cases) {
    for (std::size_t chunk : {1u, 2u, 7u, 253u, 254u, 255u, 256u, 508u, 509u}) {
      for (const ReadPoint& point : read_points(text, chunk)) {
        EXPECT_EQ(
            first_piece_after_read(line_start(text, point.read_end),
                                   point.read_end, text[point.read_end - 1]),
            point.first_piece)
            << "chunk " << chunk << ", read after " << point.read_end
            << " bytes of a text of " << text.size();
      }
    }
  }
}

TEST(FirstPieceAfterRead, ByHand) {
  struct Case {
    std::uint64_t line_start, read_end;
    char last;
    std::uint64_t expected;
  } cases[] = {
      {100, 100, '\n', 100},       // the read ended with a line
      {100, 150, 'x', 100},        // a line goes on
      {100, 353, '\r', 100},       // 253 bytes: the piece needs the next read
      {100, 354, 'x', 354},        // a whole piece of 254 ends with the read
      {100, 354, '\r', 100},       // ... unless a line feed may follow
      {100, 355, 'x', 354},        // the next piece has begun
      {0, 254 * 3 + 1, 'x', 762},  // no line feed at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_piece_after_read(c.line_start, c.read_end, c.last),
              c.expected)
        << c.line_start << " " << c.read_end;
  }
}

}  // namespace
}  // namespace tfo
