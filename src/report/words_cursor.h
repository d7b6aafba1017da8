#ifndef TFO_REPORT_WORDS_CURSOR_H
#define TFO_REPORT_WORDS_CURSOR_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tfo {

// Where words are written next into a string whose room is made ahead:
// `at` to `end` lies within the string's bytes, so that a text is copied
// after one comparison rather than appended. finish_words cuts the string
// back to what was written.
struct WordsCursor {
  std::string* text;
  char* at;
  char* end;
};

// The room made when the cursor starts and at least what each growth adds.
inline constexpr std::size_t kWordsRoom = 1024;

// Starts after the bytes that `text` holds.
WordsCursor words_cursor(std::string& text);

// Makes the string longer, so that `size` bytes fit after the cursor.
void grow_words(WordsCursor& words, std::size_t size);

inline void make_room(WordsCursor& words, std::size_t size) {
  if (static_cast<std::size_t>(words.end - words.at) < size) {
    grow_words(words, size);
  }
}

inline void put(WordsCursor& words, std::string_view text) {
  // An empty view may hold no pointer, which memcpy must not be given.
  if (text.empty()) return;
  make_room(words, text.size());
  std::memcpy(words.at, text.data(), text.size());
  words.at += text.size();
}

// A text whose length is known when compiling.
template <std::size_t N>
void put(WordsCursor& words, const char (&text)[N]) {
  make_room(words, N - 1);
  std::memcpy(words.at, text, N - 1);
  words.at += N - 1;
}

inline void put(WordsCursor& words, char c) {
  make_room(words, 1);
  *words.at++ = c;
}

void finish_words(WordsCursor& words);

}  // namespace tfo

#endif
