#include "config/token_mask.h"

#if defined(TFO_SSE2_SHORTCUT)

#include <emmintrin.h>

namespace tfo {
namespace {

// Sixteen bytes at a time, compared as signed bytes, in which those from
// 0x80 up are negative:
//   token: byte > 0x20, the bytes from 0x21 to 0x7F (0x7F is odd, below);
//          movemask gathers the sixteen answers into the low bits of an int.
//   odd:   byte + 1 < 0x21. Adding one takes the bytes below the blank to 1
//          to 0x20, 0x7F to 0x80 and the bytes from 0x80 up to 0x81 to 0
//          (all negative or zero), and leaves the blank and the printable
//          bytes from 0x21 up: one comparison finds every odd byte, and the
//          tab, which the caller looks at again.
struct SixteenBits {
  unsigned token;
  __m128i odd;
};

SixteenBits sixteen_bits(const char* bytes) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i plus_one = _mm_add_epi8(v, _mm_set1_epi8(1));
  __m128i odd = _mm_cmplt_epi8(plus_one, _mm_set1_epi8(0x21));
  return {static_cast<unsigned>(
              _mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x20)))),
          odd};
}

}  // namespace

bool token_mask_by_sse2(std::string_view text, TokenMask& mask) {
  constexpr std::size_t kChunk = 16;
  std::size_t size = text.size();
  if (size < kChunk) return token_mask_by_words(text, mask);
  // Cleared by two stores of sixteen bytes, not by a string instruction.
  static_assert(sizeof mask == 2 * sizeof(__m128i));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(mask.data()),
                   _mm_setzero_si128());
  _mm_storeu_si128(reinterpret_cast<__m128i*>(mask.data() + 2),
                   _mm_setzero_si128());
  __m128i odd = _mm_setzero_si128();
  std::size_t at = 0;
  for (; at + kChunk <= size; at += kChunk) {
    SixteenBits bits = sixteen_bits(text.data() + at);
    odd = _mm_or_si128(odd, bits.odd);
    mask[at / 64] |= std::uint64_t{bits.token} << (at % 64);
  }
  if (std::size_t rest = size - at; rest > 0) {
    // The sixteen bytes that end with the line, of which the last `rest`
    // are new: their bits, shifted down past the others, and their odd
    // bytes (those before them were looked at already).
    SixteenBits bits = sixteen_bits(text.data() + size - kChunk);
    odd = _mm_or_si128(odd, bits.odd);
    mask[at / 64] |= std::uint64_t{bits.token >> (kChunk - rest)} << (at % 64);
  }
  return _mm_movemask_epi8(odd) == 0 || !holds_odd_bytes(text);
}

}  // namespace tfo

#endif
