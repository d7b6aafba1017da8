#include "api/json_text.h"

#include <array>
#include <cstdint>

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

void append_unicode_escape(std::string& json, unsigned code) {
  json += "\\u";
  json += kHexDigits[(code >> 12) & 0xF];
  json += kHexDigits[(code >> 8) & 0xF];
  json += kHexDigits[(code >> 4) & 0xF];
  json += kHexDigits[code & 0xF];
}

void append_escaped_byte(std::string& json, unsigned char byte) {
  switch (byte) {
    case '"':
      json += "\\\"";
      return;
    case '\\':
      json += "\\\\";
      return;
    case '\b':
      json += "\\b";
      return;
    case '\t':
      json += "\\t";
      return;
    case '\n':
      json += "\\n";
      return;
    case '\f':
      json += "\\f";
      return;
    case '\r':
      json += "\\r";
      return;
    default:
      append_unicode_escape(json, byte);
  }
}

// The code point of the well-formed sequence of `length` bytes at `from`.
unsigned code_point(const unsigned char* from, std::size_t length) {
  constexpr std::array<unsigned, 5> kLeadMasks = {0, 0x7F, 0x1F, 0x0F, 0x07};
  unsigned code = from[0] & kLeadMasks.at(length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (from[i] & 0x3F);
  return code;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at) {
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  std::size_t available = bytes.size() - at;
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

void append_json_string(std::string& json, std::string_view bytes) {
  json += '"';
  std::size_t at = 0;
  while (at < bytes.size()) {
    // The run of bytes that need nothing goes in whole.
    std::size_t run = at;
    while (run < bytes.size() &&
           kByteKinds[static_cast<unsigned char>(bytes[run])] ==
               ByteKind::plain) {
      ++run;
    }
    json.append(bytes.data() + at, run - at);
    at = run;
    if (at == bytes.size()) break;
    auto byte = static_cast<unsigned char>(bytes[at]);
    if (kByteKinds[byte] == ByteKind::escaped) {
      append_escaped_byte(json, byte);
      ++at;
      continue;
    }
    std::size_t length = utf8_sequence_length(bytes, at);
    if (length == 0) {
      append_unicode_escape(json, 0xDC00u + byte);
      ++at;
      continue;
    }
    unsigned code = code_point(
        reinterpret_cast<const unsigned char*>(bytes.data()) + at, length);
    if (code <= 0x9F || code == 0x2028 || code == 0x2029) {
      append_unicode_escape(json, code);
    } else {
      json.append(bytes.data() + at, length);
    }
    at += length;
  }
  json += '"';
}

}  // namespace tfo
