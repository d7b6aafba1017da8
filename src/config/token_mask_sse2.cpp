#include "config/token_mask.h"

#if defined(TFO_SSE2_SHORTCUT)

#include <emmintrin.h>

namespace tfo {
namespace {

constexpr std::size_t kChunk = 16;

// Sixteen bytes at a time, compared as signed bytes, in which those from
// 0x80 up are negative:
//   token:      byte > 0x20, the bytes from 0x21 to 0x7F (0x7F is odd, so
//               never kept); movemask gathers the sixteen answers into the
//               low bits of an int.
//   odd or tab: byte + 1 < 0x21. Adding one takes the bytes below the blank
//               to 1 to 0x20, 0x7F to 0x80 and the bytes from 0x80 up to
//               0x81 to 0 (all negative or zero), and leaves the blank and
//               the printable bytes from 0x21 up: one comparison finds every
//               odd byte, and the tab.
//   odd:        odd or tab, and not equal to a tab.
__m128i sixteen_at(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

unsigned token_bits(__m128i v) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x20))));
}

__m128i odd_or_tab(__m128i v) {
  return _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x21));
}

__m128i odd(__m128i v) {
  return _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                          odd_or_tab(v));
}

// The second look where the first found odd bytes or tabs: whether the
// text, of kChunk bytes or more, holds odd bytes, the tabs left aside.
bool holds_odd_bytes(std::string_view text) {
  std::size_t size = text.size();
  __m128i found = odd(sixteen_at(text.data() + size - kChunk));
  for (std::size_t at = 0; at + kChunk <= size; at += kChunk) {
    found = _mm_or_si128(found, odd(sixteen_at(text.data() + at)));
  }
  return _mm_movemask_epi8(found) != 0;
}

}  // namespace

bool token_mask_by_sse2(std::string_view text, TokenMask& mask) {
  std::size_t size = text.size();
  if (size < kChunk) return token_mask_by_words(text, mask);
  // Cleared by two stores of sixteen bytes, not by a string instruction.
  static_assert(sizeof mask == 2 * sizeof(__m128i));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(mask.data()),
                   _mm_setzero_si128());
  _mm_storeu_si128(reinterpret_cast<__m128i*>(mask.data() + 2),
                   _mm_setzero_si128());
  // Odd bytes and tabs first, which lines separated by blanks do without;
  // the others take a second look.
  __m128i found = _mm_setzero_si128();
  std::size_t at = 0;
  for (; at + kChunk <= size; at += kChunk) {
    __m128i v = sixteen_at(text.data() + at);
    found = _mm_or_si128(found, odd_or_tab(v));
    mask[at / 64] |= std::uint64_t{token_bits(v)} << (at % 64);
  }
  if (std::size_t rest = size - at; rest > 0) {
    // The sixteen bytes that end with the line, of which the last `rest`
    // are new: their bits, shifted down past the others.
    __m128i v = sixteen_at(text.data() + size - kChunk);
    found = _mm_or_si128(found, odd_or_tab(v));
    mask[at / 64] |= std::uint64_t{token_bits(v) >> (kChunk - rest)}
                     << (at % 64);
  }
  return _mm_movemask_epi8(found) == 0 || !holds_odd_bytes(text);
}

}  // namespace tfo

#endif
