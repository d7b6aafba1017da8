#include "config/token_mask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "xorshift.h"

namespace tfo {
namespace {

using namespace std::string_literals;

// A mask written as one character per byte: '#' for a token's byte, '.'
// for any other.
std::string picture(const TokenMask& mask, std::size_t size) {
  std::string bits;
  for (std::size_t i = 0; i < size; ++i) {
    bits += (mask[i / 64] >> (i % 64) & 1) != 0 ? '#' : '.';
  }
  return bits;
}

TEST(TokenMask, BytesOneByOne) {
  struct Case {
    std::string text;
    bool plain;
    std::string mask;  // for a plain text
  };
  const std::string long_token(100, 'x');
  const Case cases[] = {
      {"", true, ""},
      {"FR_AMR 12\tHR_AMR  10", true, "######.##.######..##"},
      {" \t \t", true, "...."},
      // The edges of printable ASCII.
      {"!~ !", true, "##.#"},
      {" " + long_token + " ", true, "." + std::string(100, '#') + "."},
      // Every byte that a plain line does not hold.
      {"a\rb", false, ""},
      {"a\nb", false, ""},
      {"\v", false, ""},
      {"\f", false, ""},
      {"x\0"s, false, ""},
      {"\x1f", false, ""},
      {"\x7f", false, ""},
      {"\x80", false, ""},
      {"\xff", false, ""},
      {long_token + "\x01", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    TokenMask mask;
    ASSERT_EQ(token_mask_by_bytes(c.text, mask), c.plain);
    if (c.plain) {
      EXPECT_EQ(picture(mask, kMaxPlainLine),
                c.mask + std::string(kMaxPlainLine - c.mask.size(), '.'));
    }
  }
}

// Every kernel of the build against the bytes one by one: on random texts
// of every length up to the longest, and on plain texts of every length
// with one odd byte or a tab in every place (the bytes from 0xA0 up carry
// out of their byte in a word).
TEST(TokenMask, EveryKernelAgreesWithTheBytes) {
  // Names the text and the kernel only where they disagree: the loops
  // below try some 250,000 texts.
  auto agree = [](const std::string& text) {
    TokenMask expected;
    bool plain = token_mask_by_bytes(text, expected);
    for (const NamedKernel& each : kTokenMaskKernels) {
      TokenMask mask;
      bool kernel_plain = each.kernel(text, mask);
      if (kernel_plain != plain || (plain && mask != expected)) {
        ADD_FAILURE() << each.name << " on " << ::testing::PrintToString(text)
                      << ": plain " << kernel_plain << ", mask "
                      << picture(mask, text.size()) << ", bytes: plain "
                      << plain << ", mask " << picture(expected, text.size());
        return;
      }
    }
  };
  const std::string bytes = "FR_AMR-xX12 \t y;~!\x7f\x80\xff\r\v\n\0\x1f"s;
  testing::Xorshift random{6201};
  auto next = [&random](std::size_t n) {
    return testing::next_below(random, n);
  };
  for (int n = 0; n < 20000; ++n) {
    std::size_t size = next(kMaxPlainLine);
    // Mostly plain texts (the first 18 bytes, '!' and '~' at the edges of
    // the tokens' bytes among them), some with one odd byte or more.
    std::size_t choices = n % 3 == 0 ? bytes.size() : 18;
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += bytes[next(choices)];
    agree(text);
  }
  for (std::size_t size = 1; size < kMaxPlainLine; ++size) {
    std::string plain;
    for (std::size_t i = 0; i < size; ++i) plain += i % 3 == 2 ? ' ' : 'x';
    for (char odd : "\t\r\x1f\x7f\x80\xa0\xff"s) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string text = plain;
        text[at] = odd;
        agree(text);
      }
    }
  }
}

}  // namespace
}  // namespace tfo
