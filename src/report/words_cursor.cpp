/*
 * Each resize here may move the string's bytes, so growth rebuilds the cursor from an offset.
 */
#include "report/words_cursor.h"

#include <algorithm>

namespace tfo {
namespace {

WordsCursor cursor_at(std::string& text, std::size_t used) {
  return {&text, text.data() + used, text.data() + text.size()};
}

}  // namespace

WordsCursor words_cursor(std::string& text) {
  std::size_t used = text.size();
  text.resize(used + kWordsRoom);
  return cursor_at(text, used);
}

void grow_words(WordsCursor& words, std::size_t size) {
  auto used = static_cast<std::size_t>(words.at - words.text->data());
  // Doubling keeps repeated small writes cheap; the other bound covers a large piece: used 1, size
  // 3077 gives max(2048, 4102).
  words.text->resize(
      std::max(2 * words.text->size(), used + size + kWordsRoom));
  words = cursor_at(*words.text, used);
}

void finish_words(WordsCursor& words) {
  words.text->resize(static_cast<std::size_t>(words.at - words.text->data()));
  words.end = words.at;
}

}  // namespace tfo
