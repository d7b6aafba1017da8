#include "report/words_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace tfo {
namespace {

// Words written past the room made at the start, and past each growth,
// keep every byte before them and after what the string held.
TEST(WordsCursor, GrowsAndKeepsEveryByte) {
  for (std::size_t count : {0u, 1u, 500u, 4000u}) {
    std::string text = "held:";
    std::string expected = text;
    WordsCursor words = words_cursor(text);
    for (std::size_t i = 0; i < count; ++i) {
      std::string piece(i % 7, static_cast<char>('a' + i % 26));
      put(words, std::string_view(piece));
      put(words, ',');
      put(words, "12.2");
      expected += piece + ",12.2";
    }
    put(words, std::string_view());
    finish_words(words);
    EXPECT_EQ(text, expected) << count << " pieces";
  }
}

// A piece longer than the room and what one growth adds.
TEST(WordsCursor, APieceLongerThanTheRoom) {
  std::string text;
  std::string piece(3 * kWordsRoom + 5, 'x');
  WordsCursor words = words_cursor(text);
  put(words, "a");
  put(words, std::string_view(piece));
  finish_words(words);
  EXPECT_EQ(text, "a" + piece);
}

}  // namespace
}  // namespace tfo
