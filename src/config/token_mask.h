#ifndef TFO_CONFIG_TOKEN_MASK_H
#define TFO_CONFIG_TOKEN_MASK_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/shortcuts.h"

// The first step of the fast path: which bytes of a plain line belong to
// tokens. Four kernels give the same mask: byte by byte (the reference),
// eight bytes at a time in a 64-bit word, and sixteen at a time with SSE2
// or with WebAssembly's 128-bit SIMD.

namespace tfo {

// Lines shorter than this take the fast path; their byte positions fit in
// a std::uint8_t.
inline constexpr std::size_t kMaxPlainLine = 256;

// Bit i of mask[i / 64] for byte i.
using TokenMask = std::array<std::uint64_t, kMaxPlainLine / 64>;

// A kernel sets the bits of the tokens' bytes (printable ASCII, 0x21 to
// 0x7E) of `text`, a line without its newline and shorter than
// kMaxPlainLine, and clears the others. It returns false, the mask then
// undefined, where `text` holds a byte that is neither printable ASCII nor
// a blank or tab.
using TokenMaskKernel = bool (*)(std::string_view text, TokenMask& mask);

bool token_mask_by_bytes(std::string_view text, TokenMask& mask);
// Reads the text as little-endian words: for little-endian machines only.
bool token_mask_by_words(std::string_view text, TokenMask& mask);
#if defined(TFO_SSE2_SHORTCUT)
bool token_mask_by_sse2(std::string_view text, TokenMask& mask);
#endif
#if defined(TFO_SIMD128_SHORTCUT)
bool token_mask_by_simd128(std::string_view text, TokenMask& mask);
#endif

// Every kernel this build has, by name, for the tests that hold them to the
// first.
struct NamedKernel {
  std::string_view name;
  TokenMaskKernel kernel;
};
inline constexpr NamedKernel kTokenMaskKernels[] = {
    {"bytes", token_mask_by_bytes},
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    {"words", token_mask_by_words},
#endif
#if defined(TFO_SSE2_SHORTCUT)
    {"sse2", token_mask_by_sse2},
#endif
#if defined(TFO_SIMD128_SHORTCUT)
    {"simd128", token_mask_by_simd128},
#endif
};

// The kernel of this build: SSE2 or WebAssembly's SIMD where the machine
// has it, else words where they may be taken, else bytes.
inline bool plain_token_mask(std::string_view text, TokenMask& mask) {
#if defined(TFO_SSE2_SHORTCUT)
  return token_mask_by_sse2(text, mask);
#elif defined(TFO_SIMD128_SHORTCUT)
  return token_mask_by_simd128(text, mask);
#else
  if constexpr (kWordShortcuts) return token_mask_by_words(text, mask);
  return token_mask_by_bytes(text, mask);
#endif
}

}  // namespace tfo

#endif
