#include <cstring>

#include "config/token_mask.h"

namespace tfo {
namespace {

// Every constant below is a byte repeated in each of the word's eight
// bytes (kOnes times the byte), so that one addition works on all eight.
constexpr std::uint64_t kOnes = 0x0101010101010101;
// The high bit of each byte: where the tests below leave their answer.
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Eight bytes read as a little-endian word, the first in the lowest byte.
std::uint64_t word_at(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of each byte of `word` that is 0, exactly: adding 0x7F to
// the low seven bits of a byte reaches its high bit unless they are all 0,
// and the byte's own high bit is or-ed in; no byte carries into the next.
constexpr std::uint64_t zero_bytes(std::uint64_t word) {
  constexpr std::uint64_t kLowBits = ~kHighBits;
  return ~(((word & kLowBits) + kLowBits) | word) & kHighBits;
}

// Marks a high bit where `word` holds a byte that a plain line does not:
//   word               bytes from 0x80 up have their high bit already;
//   word + 1           0x7F becomes 0x80;
//   ~(word + 0x60)     bytes below the blank stay below 0x80 when 0x60 is
//                      added, those from the blank up reach it;
//   ~zero(word ^ tabs) and the tabs, which the last test takes, are left.
// A carry out of a byte comes only from one from 0x80 up, which is marked
// itself: it may mark or unmark a byte above it, but never leaves a word
// with an odd byte unmarked, nor marks one without.
constexpr std::uint64_t odd_bytes(std::uint64_t word) {
  std::uint64_t below_blank_or_high =
      (word | (word + kOnes) | ~(word + 0x60 * kOnes)) & kHighBits;
  return below_blank_or_high & ~zero_bytes(word ^ ('\t' * kOnes));
}

// One bit per byte of a word without odd bytes, set for the bytes of tokens:
// adding 0x5F takes 0x21 and above to 0x80 and above (0x7E to 0xDD, so no
// byte carries), and leaves the blank and the tab below. The multiplier has
// bit 7j set for j = 0 to 7 and moves the high bit of byte k (bit 8k + 7)
// to bit 56 + k, taking j = 7 - k; the shift brings those eight bits down.
constexpr std::uint64_t token_bits(std::uint64_t word) {
  return ((word + 0x5F * kOnes) & kHighBits) * 0x0002040810204081 >> 56;
}

}  // namespace

bool token_mask_by_words(std::string_view text, TokenMask& mask) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::size_t size = text.size();
  mask = {};
  std::uint64_t odd = 0;
  std::size_t at = 0;
  for (; at + kWord <= size; at += kWord) {
    std::uint64_t word = word_at(text.data() + at);
    odd |= odd_bytes(word);
    mask[at / 64] |= token_bits(word) << (at % 64);
  }
  if (std::size_t rest = size - at; rest > 0) {
    // The last bytes, taken from the word that ends with the line where it
    // has that many, then shifted down; blanks after them, which are
    // neither odd nor tokens.
    std::uint64_t word = 0;
    if (size >= kWord) {
      word = word_at(text.data() + size - kWord) >> (8 * (kWord - rest));
    } else {
      std::memcpy(&word, text.data(), rest);
    }
    word |= ' ' * kOnes << (8 * rest);
    odd |= odd_bytes(word);
    mask[at / 64] |= token_bits(word) << (at % 64);
  }
  return odd == 0;
}

}  // namespace tfo
