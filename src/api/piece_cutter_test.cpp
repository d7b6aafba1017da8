// The pieces cut from bytes fed in parts, held to the console's reader over
// inputs of long lines, carriage returns and line feeds, fed in every way.

#include "api/piece_cutter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "memory_io.h"

namespace tfo {
namespace {

struct Collected {
  std::vector<std::string> pieces;
  std::size_t stop_after = SIZE_MAX;  // pieces to take before stopping
};

bool collect(void* context, std::string_view piece) {
  auto& collected = *static_cast<Collected*>(context);
  collected.pieces.emplace_back(piece);
  return collected.pieces.size() < collected.stop_after;
}

// The pieces cut from `bytes` fed in parts of `part` bytes.
std::vector<std::string> cut_in_parts(const std::string& bytes,
                                      std::size_t part) {
  PieceCutter cutter;
  Collected collected;
  PieceHandler handler{collect, &collected};
  for (std::size_t at = 0; at < bytes.size(); at += part) {
    std::string_view fed = std::string_view(bytes).substr(at, part);
    EXPECT_EQ(cut_pieces(cutter, fed, handler), fed.size());
  }
  cut_last_piece(cutter, handler);
  return collected.pieces;
}

// A small generator with the same sequence everywhere.
struct Lcg {
  std::uint64_t state;
  std::uint32_t below(std::uint32_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>((state >> 33) % n);
  }
};

// Lines of every length about the piece's size, ended by "\n", "\r\n",
// "\r\r\n" or nothing, with carriage returns inside and at a piece's end.
std::string awkward_input(Lcg& random) {
  std::string bytes;
  for (int line = 0; line < 40; ++line) {
    std::size_t length =
        random.below(4) == 0 ? random.below(8) : 240 + random.below(280);
    for (std::size_t i = 0; i < length; ++i) {
      std::uint32_t pick = random.below(40);
      bytes += pick == 0  ? '\r'
               : pick < 8 ? ' '
                          : static_cast<char>('a' + pick % 26);
    }
    const char* ends[] = {"\n", "\r\n", "\r\r\n", ""};
    bytes += ends[random.below(4)];
  }
  return bytes;
}

TEST(PieceCutter, CutsAsTheReaderReadsFedInAnyParts) {
  std::vector<std::string> inputs = {
      "",
      "FR_AMR 12 HR_AMR 10\n",
      "no line feed at the end",
      "\r\n\r\r\n\n\r",
      std::string(253, 'a') + "\r\n" + std::string(254, 'b') + "\r\nc",
      std::string(254, 'a') + "\r\n" + std::string(253, 'b') + "\r" +
          std::string(300, 'c'),
      std::string(254, 'a') + "\r",
      std::string(508, 'a') + "\n",
  };
  Lcg random{7};
  for (int i = 0; i < 12; ++i) inputs.push_back(awkward_input(random));
  for (const std::string& bytes : inputs) {
    std::vector<std::string> expected =
        testing::reader_pieces(bytes, kInputBlockSize);
    EXPECT_EQ(testing::reader_pieces(bytes, 7), expected);
    for (std::size_t part :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{253},
          std::size_t{254}, std::size_t{255}, std::size_t{1000},
          bytes.size() + 1}) {
      EXPECT_EQ(cut_in_parts(bytes, part), expected)
          << "parts of " << part << " of " << ::testing::PrintToString(bytes);
    }
  }
}

TEST(PieceCutter, StopsAfterThePieceTheHandlerEnds) {
  // Where each stop leaves the bytes: after the piece's line feed (its
  // carriage return taken with it), or right after a full piece.
  std::string full(254, 'x');
  struct Row {
    std::string bytes;
    std::size_t taken;
  } rows[] = {
      {"e\nrest\n", 2},
      {"e\r\nrest\n", 3},
      {full + "rest\n", 254},
      {full.substr(0, 253) + "\r\nrest", 255},
      {full.substr(0, 253) + "\rrest", 254},
  };
  for (const Row& row : rows) {
    PieceCutter cutter;
    Collected collected;
    collected.stop_after = 1;
    EXPECT_EQ(cut_pieces(cutter, row.bytes, {collect, &collected}), row.taken)
        << row.bytes;
    EXPECT_EQ(collected.pieces.size(), 1u);
  }
  // A piece finished from an earlier part stops there too.
  PieceCutter cutter;
  Collected collected;
  collected.stop_after = 1;
  EXPECT_EQ(cut_pieces(cutter, "e", {collect, &collected}), 1u);
  EXPECT_EQ(cut_pieces(cutter, "\r", {collect, &collected}), 1u);
  EXPECT_EQ(cut_pieces(cutter, "\nrest\n", {collect, &collected}), 1u);
  EXPECT_EQ(collected.pieces, std::vector<std::string>{"e\n"});
}

}  // namespace
}  // namespace tfo
