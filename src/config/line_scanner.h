#ifndef TFO_CONFIG_LINE_SCANNER_H
#define TFO_CONFIG_LINE_SCANNER_H

#include <array>
#include <cstddef>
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

// The command a line gives: ';', 'e' or 'h' where its first token is that
// one character, else 0. The same as asking first_token, without looking
// beyond the token's first two bytes.
char line_command(std::string_view line);

enum class FieldKind {
  text,       // the longest run of non-white characters
  number,     // an optional sign and at least one decimal digit
  character,  // exactly one character
};

// The text of a field: a view like std::string_view, but one that is not
// cleared when a field is made, since every line would pay for clearing ten
// of them before the scan fills those it needs.
struct FieldText {
  const char* data;
  std::size_t size;

  FieldText& operator=(std::string_view text) {
    data = text.data();
    size = text.size();
    return *this;
  }
  // NOLINTNEXTLINE(google-explicit-constructor): a view of text, as given
  operator std::string_view() const { return {data, size}; }
};

// Only the member of the field's kind is set, and only for the fields that
// scan_fields reports as filled.
struct ScannedField {
  FieldText text;       // for FieldKind::text
  std::int32_t number;  // for FieldKind::number
  char character;       // for FieldKind::character
};

// Scans the fields of `pattern` from the start of the line, skipping white
// space before each. Stops at the first field it cannot fill and returns the
// number of fields filled. A number beyond the 32-bit range yields the
// nearest bound. Whatever follows the last field is ignored.
int scan_fields(std::string_view line, std::span<const FieldKind> pattern,
                std::span<ScannedField> fields);

// The three forms of a configuration line, tried in this order, and none.
enum class LineForm {
  // local type, number; distant type, number
  both_by_number,
  // local type, number; distant type, ACS, SCS, MACS, OM
  distant_explicit,
  // local type, ACS, SCS, MACS, OM; distant type, ACS, SCS, MACS, OM
  both_explicit,
  none,
};

// The fields of the longest form.
inline constexpr std::size_t kLineFields = 10;
using LineFields = std::array<ScannedField, kLineFields>;

// The form of the line and its fields, in the order the form lists them:
// the first form whose fields scan_fields can fill from the start of the
// line. Forms 1 and 2 begin with the same three fields, and form 3 with the
// first of them; where form 1 found those, the later forms go on after
// them, and where it did not, they cannot match.
LineForm scan_line_form(std::string_view line, LineFields& fields);

// scan_line_form by scan_fields alone, field after field: the exact
// reference of the fast path below, and its fallback.
LineForm scan_line_form_exactly(std::string_view line, LineFields& fields);

// The fast path of scan_line_form for the common well-formed line: plain
// tokens of printable ASCII (0x21 to 0x7E), separated by blanks or tabs,
// with at most a newline at the end, whose number fields hold up to nine
// digits alone and whose one-character fields stand alone where more fields
// follow. Sets `form` and `fields` exactly as scan_line_form_exactly would
// and returns true; returns false, having decided nothing, at the first byte
// or token it does not expect (signs, "4y", other white space, NUL, bytes
// from 0x7F up, long digit runs).
bool scan_plain_line(std::string_view line, LineFields& fields, LineForm& form);

// The fast path's first step, apart for the tests that hold its two ways to
// each other. The bytes of the tokens of `text`, a line without its newline
// and shorter than kMaxPlainLine, as bits: bit i of mask[i / 64] for byte i.
// Returns false for any byte that is neither printable ASCII nor a blank or
// tab. plain_token_mask_by_words reads eight bytes at a time wherever it
// runs; plain_token_mask takes sixteen at a time where the machine has SSE2,
// else is the same.
inline constexpr std::size_t kMaxPlainLine = 256;
using TokenMask = std::array<std::uint64_t, kMaxPlainLine / 64>;
bool plain_token_mask_by_words(std::string_view text, TokenMask& mask);
bool plain_token_mask(std::string_view text, TokenMask& mask);

}  // namespace tfo

#endif
