#include "api/json_text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "io/shortcuts.h"

#if defined(TFO_SSE2_SHORTCUT)
#include <emmintrin.h>
#endif

namespace tfo {
namespace {

// What a byte needs when it stands in a JSON string. Bytes from 0x80 up
// begin, continue or break a multi-byte sequence, which is decided there.
enum class ByteKind : std::uint8_t { plain, escaped, multi_byte };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
  std::array<ByteKind, 256> kinds{};
  for (std::size_t byte = 0; byte < kinds.size(); ++byte) {
    if (byte < 0x20 || byte == '"' || byte == '\\' || byte == 0x7F) {
      kinds.at(byte) = ByteKind::escaped;
    } else if (byte >= 0x80) {
      kinds.at(byte) = ByteKind::multi_byte;
    }
  }
  return kinds;
}();

constexpr std::string_view kHexDigits = "0123456789abcdef";

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

char* write_unicode_escape(char* to, unsigned code) {
  *to++ = '\\';
  *to++ = 'u';
  *to++ = kHexDigits[(code >> 12) & 0xF];
  *to++ = kHexDigits[(code >> 8) & 0xF];
  *to++ = kHexDigits[(code >> 4) & 0xF];
  *to++ = kHexDigits[code & 0xF];
  return to;
}

// The escapes of the bytes that have a short one, '\\' and the letter.
constexpr std::array<char, 128> kShortEscapes = [] {
  std::array<char, 128> escapes{};
  escapes.at('"') = '"';
  escapes.at('\\') = '\\';
  escapes.at('\b') = 'b';
  escapes.at('\t') = 't';
  escapes.at('\n') = 'n';
  escapes.at('\f') = 'f';
  escapes.at('\r') = 'r';
  return escapes;
}();

char* write_escaped_byte(char* to, unsigned char byte) {
  char letter = kShortEscapes.at(byte);
  if (letter == 0) return write_unicode_escape(to, byte);
  *to++ = '\\';
  *to++ = letter;
  return to;
}

// The code point of the well-formed sequence of `length` bytes at `from`.
unsigned code_point(const unsigned char* from, std::size_t length) {
  constexpr std::array<unsigned, 5> kLeadMasks = {0, 0x7F, 0x1F, 0x0F, 0x07};
  unsigned code = from[0] & kLeadMasks.at(length);
  for (std::size_t i = 1; i < length; ++i) {
    code = (code << 6) | (from[i] & 0x3F);
  }
  return code;
}

// Writes the byte at `from`, or the sequence it begins, as the string needs
// it, and moves `from` past it.
char* write_next(char* to, const unsigned char*& from,
                 const unsigned char* end) {
  unsigned char byte = *from;
  ByteKind kind = kByteKinds[byte];
  if (kind != ByteKind::multi_byte) {
    ++from;
    if (kind == ByteKind::plain) {
      *to++ = static_cast<char>(byte);
      return to;
    }
    return write_escaped_byte(to, byte);
  }
  std::size_t length =
      utf8_sequence_length({reinterpret_cast<const char*>(from),
                            static_cast<std::size_t>(end - from)});
  if (length == 0) {
    ++from;
    return write_unicode_escape(to, 0xDC00u + byte);
  }
  unsigned code = code_point(from, length);
  if (code <= 0x9F || code == 0x2028 || code == 0x2029) {
    to = write_unicode_escape(to, code);
  } else {
    std::memcpy(to, from, length);
    to += length;
  }
  from += length;
  return to;
}

// Whether none of eight bytes needs more than itself: no byte below 0x20,
// no quote, no backslash, none from 0x7F up. Each test is exact for the
// word as a whole, though not for each byte.
constexpr bool is_plain_word(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  std::uint64_t below_blank = (word - kOnes * 0x20) & ~word;
  std::uint64_t quotes = word ^ (kOnes * '"');
  std::uint64_t backslashes = word ^ (kOnes * '\\');
  std::uint64_t quote = (quotes - kOnes) & ~quotes;
  std::uint64_t backslash = (backslashes - kOnes) & ~backslashes;
  std::uint64_t from_del = (word + kOnes) | word;
  return ((below_blank | quote | backslash | from_del) & kHighBits) == 0;
}

// Eight bytes at a time while none of them needs more than itself, each
// other byte as it needs; `from` is moved to `end`.
char* write_by_words(char* to, const unsigned char*& from,
                     const unsigned char* end) {
  while (from != end) {
    if (end - from >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, from, sizeof word);
      if (is_plain_word(word)) {
        std::memcpy(to, from, sizeof word);
        to += sizeof word;
        from += sizeof word;
        continue;
      }
    }
    to = write_next(to, from, end);
  }
  return to;
}

#if defined(TFO_SSE2_SHORTCUT)
// Bit i set where byte i of the sixteen at `from` needs more than itself.
// As signed bytes, the controls and the bytes from 0x80 up are both below
// the blank.
std::uint32_t odd_bytes(const unsigned char* from) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  __m128i odd =
      _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F))),
                   _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(odd));
}

// Copies fewer than sixteen bytes by two moves that may overlap.
void copy_few(char* to, const unsigned char* from, std::size_t size) {
  if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size > 0) {
    to[0] = static_cast<char>(from[0]);
    to[size / 2] = static_cast<char>(from[size / 2]);
    to[size - 1] = static_cast<char>(from[size - 1]);
  }
}
#endif

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes) {
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t available = bytes.size();
  if (available == 0) return 0;
  unsigned char lead = from[0];
  if (lead < 0x80) return 1;
  // The lead byte gives the length and the range the second byte must lie
  // in; that range rules out overlong forms, surrogates and code points
  // above U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (available < length || from[1] < low || from[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation(from[i])) return 0;
  }
  return length;
}

char* json_string_by_bytes(char* to, std::string_view bytes) {
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = from + bytes.size();
  *to++ = '"';
  while (from != end) to = write_next(to, from, end);
  *to++ = '"';
  return to;
}

char* json_string_by_words(char* to, std::string_view bytes) {
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  *to++ = '"';
  to = write_by_words(to, from, from + bytes.size());
  *to++ = '"';
  return to;
}

#if defined(TFO_SSE2_SHORTCUT)
char* json_string_by_sse2(char* to, std::string_view bytes) {
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = from + bytes.size();
  *to++ = '"';
  // Sixteen bytes at a time: the block is stored whole, and the bytes up to
  // the first that needs more than itself are kept. There is room, as that
  // byte and the rest would take six characters each at most.
  while (end - from >= 16) {
    std::uint32_t odd = odd_bytes(from);
    std::memcpy(to, from, 16);
    if (odd == 0) {
      to += 16;
      from += 16;
      continue;
    }
    auto plain = static_cast<std::size_t>(std::countr_zero(odd));
    to += plain;
    from += plain;
    to = write_next(to, from, end);
  }
  if (bytes.size() < 16) {
    to = write_by_words(to, from, end);
    *to++ = '"';
    return to;
  }
  // The last bytes, fewer than sixteen, of a string of sixteen or more: the
  // sixteen that end the string are checked at once, and those of them not
  // yet written, up to the first that needs more than itself, are kept.
  while (from != end) {
    auto rest = static_cast<std::size_t>(end - from);
    std::uint32_t odd = odd_bytes(end - 16) >> (16 - rest);
    std::size_t plain =
        odd == 0 ? rest : static_cast<std::size_t>(std::countr_zero(odd));
    copy_few(to, from, plain);
    to += plain;
    from += plain;
    if (from != end) to = write_next(to, from, end);
  }
  *to++ = '"';
  return to;
}
#endif

void append_json_string(std::string& json, std::string_view bytes) {
  std::size_t size = json.size();
  json.resize(size + json_string_bound(bytes.size()));
  char* end = write_json_string(json.data() + size, bytes);
  json.resize(static_cast<std::size_t>(end - json.data()));
}

}  // namespace tfo
