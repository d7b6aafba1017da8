#include "io/line_feed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tfo {
namespace {

// Every text of up to 70 bytes, at every offset from a 16-byte boundary,
// with its first line feed at every place or nowhere, a second one after
// it, and one right after the text's end, which must not be found. The
// other bytes are those nearest a line feed: 0x8A has its low bits, 0x0B
// and 0x09 are its neighbours, and a carriage return often stands before it.
TEST(LineFeed, FindsWhatMemchrFinds) {
  const char others[] = {'\x0b', '\x8a', '\t', '\r', 'x', '\xff', '\x00'};
  alignas(16) char block[16 + 80];
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t size = 0; size <= 70; ++size) {
      char* text = block + offset;
      for (std::size_t first = 0; first <= size; ++first) {
        for (std::size_t i = 0; i < size; ++i) {
          text[i] = others[(i + first + size) % sizeof others];
        }
        text[size] = '\n';
        if (first < size) text[first] = '\n';
        if (first + 5 < size) text[first + 5] = '\n';
        const void* expected = std::memchr(text, '\n', size);
        ASSERT_EQ(static_cast<const void*>(find_line_feed(text, size)),
                  expected)
            << "offset " << offset << ", size " << size << ", first line feed "
            << (first < size ? std::to_string(first) : "none");
      }
    }
  }
}

}  // namespace
}  // namespace tfo
