#ifndef TFO_CONFIG_LINE_SCANNER_H
#define TFO_CONFIG_LINE_SCANNER_H

#include <cstdint>
#include <span>
#include <string_view>

namespace tfo {

// Blank, tab, newline, vertical tab, form feed and carriage return. Every
// other byte, NUL and bytes above 0x7F included, is part of a token.
constexpr bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// The first white-space-separated token of the line; empty when the line
// holds only white space.
std::string_view first_token(std::string_view line);

enum class FieldKind {
  text,       // the longest run of non-white characters
  number,     // an optional sign and at least one decimal digit
  character,  // exactly one character
};

struct ScannedField {
  std::string_view text;    // for FieldKind::text
  std::int32_t number = 0;  // for FieldKind::number
  char character = 0;       // for FieldKind::character
};

// Scans the fields of `pattern` from the start of the line, skipping white
// space before each. Stops at the first field it cannot fill and returns the
// number of fields filled. A number beyond the 32-bit range yields the
// nearest bound. Whatever follows the last field is ignored.
int scan_fields(std::string_view line, std::span<const FieldKind> pattern,
                std::span<ScannedField> fields);

}  // namespace tfo

#endif
