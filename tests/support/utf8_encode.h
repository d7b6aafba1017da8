#ifndef TFO_TESTS_SUPPORT_UTF8_ENCODE_H
#define TFO_TESTS_SUPPORT_UTF8_ENCODE_H

#include <string>

namespace tfo::testing {

// The shortest UTF-8 encoding of a code point up to U+10FFFF, written out
// plainly: what the JSON tests and the JSON fuzzer decode escapes to and
// check sequences against.
inline std::string utf8_of(unsigned code) {
  std::string bytes;
  auto add = [&bytes](unsigned byte) {
    bytes += static_cast<char>(static_cast<unsigned char>(byte));
  };
  if (code < 0x80) {
    add(code);
  } else if (code < 0x800) {
    add(0xC0 | (code >> 6));
    add(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    add(0xE0 | (code >> 12));
    add(0x80 | ((code >> 6) & 0x3F));
    add(0x80 | (code & 0x3F));
  } else {
    add(0xF0 | (code >> 18));
    add(0x80 | ((code >> 12) & 0x3F));
    add(0x80 | ((code >> 6) & 0x3F));
    add(0x80 | (code & 0x3F));
  }
  return bytes;
}

}  // namespace tfo::testing

#endif
