#ifndef TFO_API_JSON_TEXT_H
#define TFO_API_JSON_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "io/shortcuts.h"

namespace tfo {

// The length of the well-formed UTF-8 sequence that `bytes` begin with (1
// to 4), or 0 where their first byte begins none: a continuation byte, a lead
// byte that the input ends after or that too few continuation bytes follow, an
// overlong form, a surrogate, or a code point above U+10FFFF.
std::size_t utf8_sequence_length(std::string_view bytes);

// Appends `bytes` as a JSON string, its quotes included. Printable UTF-8 is
// copied; the quote and the backslash are escaped; the controls U+0000 to
// U+001F (\b, \t, \n, \f and \r by their short forms), DEL, the controls
// U+0080 to U+009F and the line and paragraph separators U+2028 and U+2029
// become \u escapes of their code points. A byte that begins no well-formed
// sequence, 0x80 to 0xFF, becomes the lone surrogate \udc80 to \udcff: the
// byte plus 0xDC00, as Python's "surrogateescape" error handler decodes it.
// Every input thus gives JSON that a strict parser takes, and the original
// bytes come back by encoding the parsed string as UTF-8 with each of
// U+DC80 to U+DCFF turned back into its one byte.
//
// A kernel writes the JSON string at `to`, which has room for
// json_string_bound of its size, and returns where it ends. The kernels
// give the same bytes: byte by byte (the reference), eight bytes at a time
// where none of them needs escaping, and sixteen at a time with SSE2.
using JsonStringKernel = char* (*)(char* to, std::string_view bytes);

char* json_string_by_bytes(char* to, std::string_view bytes);
char* json_string_by_words(char* to, std::string_view bytes);
#if defined(TFO_SSE2_SHORTCUT)
char* json_string_by_sse2(char* to, std::string_view bytes);
#endif

// Every kernel this build has, by name, for the tests and the fuzzer that
// hold them to the first.
struct NamedJsonStringKernel {
  std::string_view name;
  JsonStringKernel kernel;
};
inline constexpr NamedJsonStringKernel kJsonStringKernels[] = {
    {"bytes", json_string_by_bytes},
    {"words", json_string_by_words},
#if defined(TFO_SSE2_SHORTCUT)
    {"sse2", json_string_by_sse2},
#endif
};

// The kernel of this build: SSE2 where the machine has it, else words where
// they may be taken, else bytes.
inline char* write_json_string(char* to, std::string_view bytes) {
#if defined(TFO_SSE2_SHORTCUT)
  return json_string_by_sse2(to, bytes);
#else
  if constexpr (kWordShortcuts) return json_string_by_words(to, bytes);
  return json_string_by_bytes(to, bytes);
#endif
}

void append_json_string(std::string& json, std::string_view bytes);

// The most that write_json_string writes for `size` bytes: the quotes and a
// six-character escape for every byte.
constexpr std::size_t json_string_bound(std::size_t size) {
  return 2 + 6 * size;
}

}  // namespace tfo

#endif
