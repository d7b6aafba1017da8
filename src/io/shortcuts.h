#ifndef TFO_IO_SHORTCUTS_H
#define TFO_IO_SHORTCUTS_H

#include <bit>

// The shortcuts this build takes where the machine allows them. Each stands
// beside a plain way that gives the same results, which a build with
// TFO_PORTABLE defined (the CMake option of that name) takes everywhere:
// bytes one at a time, the codec names by their list.

namespace tfo {

// Eight (or four) bytes read as one little-endian word: runs of white space
// and tokens passed over a word at a time, the mode string read at once,
// the codec names found by a hash of such words.
#if defined(TFO_PORTABLE)
inline constexpr bool kWordShortcuts = false;
#else
inline constexpr bool kWordShortcuts =
    std::endian::native == std::endian::little;
#endif

}  // namespace tfo

// The token mask, and JSON strings where nothing needs escaping, sixteen
// bytes at a time with SSE2 intrinsics.
#if defined(__SSE2__) && !defined(TFO_PORTABLE)
#define TFO_SSE2_SHORTCUT 1
#endif

// The same sixteen bytes at a time with WebAssembly's 128-bit SIMD, which
// the WebAssembly build is compiled for (-msimd128); there the line ends of
// the input are looked for so too.
#if defined(__wasm_simd128__) && !defined(TFO_PORTABLE)
#define TFO_SIMD128_SHORTCUT 1
#endif

#endif
