#ifndef TFO_CONFIG_LINE_SCANNER_H
#define TFO_CONFIG_LINE_SCANNER_H

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tfo {

// Which bytes are white space: blank, tab, newline, vertical tab, form feed
// and carriage return. Every other byte, NUL and bytes above 0x7F included,
// is part of a token. A table, since the scanner asks for every byte.
inline constexpr std::array<bool, 256> kWhiteBytes = [] {
  std::array<bool, 256> white{};
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
    white[static_cast<unsigned char>(c)] = true;
  }
  return white;
}();

constexpr bool is_white(char c) {
  return kWhiteBytes[static_cast<unsigned char>(c)];
}

// The first white-space-separated token of the line; empty when the line
// holds only white space.
std::string_view first_token(std::string_view line);

enum class FieldKind {
  text,       // the longest run of non-white characters
  number,     // an optional sign and at least one decimal digit
  character,  // exactly one character
};

// Only the member of the field's kind is set, and only for the fields that
// scan_fields reports as filled.
struct ScannedField {
  std::string_view text;  // for FieldKind::text
  std::int32_t number;    // for FieldKind::number
  char character;         // for FieldKind::character
};

// Scans the fields of `pattern` from the start of the line, skipping white
// space before each. Stops at the first field it cannot fill and returns the
// number of fields filled. A number beyond the 32-bit range yields the
// nearest bound. Whatever follows the last field is ignored.
int scan_fields(std::string_view line, std::span<const FieldKind> pattern,
                std::span<ScannedField> fields);

}  // namespace tfo

#endif
