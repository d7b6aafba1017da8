#ifndef TFO_IO_LINE_FEED_H
#define TFO_IO_LINE_FEED_H

#include <cstddef>
#include <cstring>

#include "io/shortcuts.h"

#if defined(TFO_SIMD128_SHORTCUT)
#include <wasm_simd128.h>

#include <bit>
#include <cstdint>
#endif

namespace tfo {

// The first line feed among the `size` bytes at `from`, or null where there
// is none: std::memchr, which the C library makes fast where it runs
// natively. WebAssembly's C library looks at a byte or a word at a time;
// there sixteen bytes are compared at once, the last sixteen (which overlap
// those seen before) for the rest, and a text shorter than sixteen bytes
// goes to memchr.
inline const char* find_line_feed(const char* from, std::size_t size) {
#if defined(TFO_SIMD128_SHORTCUT)
  constexpr std::size_t kChunk = 16;
  if (size >= kChunk) {
    const v128_t feeds = wasm_i8x16_splat('\n');
    auto feeds_in = [&](std::size_t at) {
      return static_cast<std::uint32_t>(
          wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(from + at), feeds)));
    };
    std::size_t at = 0;
    for (; at + kChunk <= size; at += kChunk) {
      if (std::uint32_t found = feeds_in(at); found != 0) {
        return from + at + std::countr_zero(found);
      }
    }
    if (at == size) return nullptr;
    // The last sixteen bytes, less those the loop has seen.
    std::size_t last = size - kChunk;
    std::uint32_t found = feeds_in(last) >> (at - last);
    return found != 0 ? from + at + std::countr_zero(found) : nullptr;
  }
#endif
  return static_cast<const char*>(std::memchr(from, '\n', size));
}

}  // namespace tfo

#endif
