#ifndef TFO_CONFIG_LINE_SCANNER_H
#define TFO_CONFIG_LINE_SCANNER_H

#include <array>
#include <span>
#include <string_view>

#include "config/line_forms.h"

// The exact scanner of a line's fields: the reference that the fast path
// of the scan is held to.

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

// The command a line gives: ';', 'e' or 'h' where its first token is that
// one character, else 0. The same as asking first_token, without looking
// beyond the token's first two bytes.
char line_command(std::string_view line);

// Scans the fields of `pattern` from the start of the line, skipping white
// space before each. Stops at the first field it cannot fill and returns the
// number of fields filled. A number beyond the 32-bit range yields the
// nearest bound. Whatever follows the last field is ignored.
int scan_fields(std::string_view line, std::span<const FieldKind> pattern,
                std::span<ScannedField> fields);

// The form of the line and its fields, in the order the form lists them:
// the first form of kLineForms whose fields scan_fields can fill from the
// start of the line. Takes the fast path of scan_plain_line where that
// decides the line, else the exact scanner below.
Form scan_line_form(std::string_view line, LineFields& fields);

// scan_line_form by scan_fields alone, each form scanned from the start of
// the line in turn: the exact reference of the fast path, and its fallback.
Form scan_line_form_exactly(std::string_view line, LineFields& fields);

}  // namespace tfo

#endif
