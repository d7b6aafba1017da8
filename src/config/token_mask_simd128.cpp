#include "config/token_mask.h"

#if defined(TFO_SIMD128_SHORTCUT)

#include <wasm_simd128.h>

namespace tfo {
namespace {

constexpr std::size_t kChunk = 16;

// Sixteen bytes at a time in WebAssembly's 128-bit vectors, compared as
// signed bytes, in which those from 0x80 up are negative:
//   token:      byte > 0x20, the bytes from 0x21 to 0x7F (0x7F is odd, so
//               never kept); bitmask gathers the sixteen answers into the
//               low bits of an int.
//   odd or tab: byte + 1 < 0x21. Adding one takes the bytes below the blank
//               to 1 to 0x20, 0x7F to 0x80 and the bytes from 0x80 up to
//               0x81 to 0 (all negative or zero), and leaves the blank and
//               the printable bytes from 0x21 up: one comparison finds every
//               odd byte, and the tab.
//   odd:        odd or tab, and not equal to a tab.
v128_t sixteen_at(const char* bytes) { return wasm_v128_load(bytes); }

unsigned token_bits(v128_t v) {
  return wasm_i8x16_bitmask(wasm_i8x16_gt(v, wasm_i8x16_splat(0x20)));
}

v128_t odd_or_tab(v128_t v) {
  return wasm_i8x16_lt(wasm_i8x16_add(v, wasm_i8x16_splat(1)),
                       wasm_i8x16_splat(0x21));
}

v128_t odd(v128_t v) {
  return wasm_v128_andnot(odd_or_tab(v),
                          wasm_i8x16_eq(v, wasm_i8x16_splat('\t')));
}

// The second look where the first found odd bytes or tabs: whether the
// text, of kChunk bytes or more, holds odd bytes, the tabs left aside.
bool holds_odd_bytes(std::string_view text) {
  std::size_t size = text.size();
  v128_t found = odd(sixteen_at(text.data() + size - kChunk));
  for (std::size_t at = 0; at + kChunk <= size; at += kChunk) {
    found = wasm_v128_or(found, odd(sixteen_at(text.data() + at)));
  }
  return wasm_v128_any_true(found);
}

}  // namespace

bool token_mask_by_simd128(std::string_view text, TokenMask& mask) {
  std::size_t size = text.size();
  if (size < kChunk) return token_mask_by_words(text, mask);
  static_assert(sizeof mask == 2 * sizeof(v128_t));
  wasm_v128_store(mask.data(), wasm_i64x2_const(0, 0));
  wasm_v128_store(mask.data() + 2, wasm_i64x2_const(0, 0));
  // Odd bytes and tabs first, which lines separated by blanks do without;
  // the others take a second look.
  v128_t found = wasm_i64x2_const(0, 0);
  std::size_t at = 0;
  for (; at + kChunk <= size; at += kChunk) {
    v128_t v = sixteen_at(text.data() + at);
    found = wasm_v128_or(found, odd_or_tab(v));
    mask[at / 64] |= std::uint64_t{token_bits(v)} << (at % 64);
  }
  if (std::size_t rest = size - at; rest > 0) {
    // The sixteen bytes that end with the line, of which the last `rest`
    // are new: their bits, shifted down past the others.
    v128_t v = sixteen_at(text.data() + size - kChunk);
    found = wasm_v128_or(found, odd_or_tab(v));
    mask[at / 64] |= std::uint64_t{token_bits(v) >> (kChunk - rest)}
                     << (at % 64);
  }
  return !wasm_v128_any_true(found) || !holds_odd_bytes(text);
}

}  // namespace tfo

#endif
