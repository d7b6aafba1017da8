#include "config/line_scanner.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "config/plain_line.h"
#include "io/shortcuts.h"

namespace tfo {
namespace {

// The helpers below scan from `p`, never beyond `end`, and return where they
// stopped.

// Lines laid out in columns carry runs of blanks; with word shortcuts they
// are passed over eight bytes at a time, where the lowest byte that is not
// a blank ends the run: in the little-endian word with the blanks removed
// (xor with eight blanks), its lowest non-zero byte. Other white space, and
// every run in a portable build, is looked at byte by byte.
const char* skip_white(const char* p, const char* end) {
  if constexpr (kWordShortcuts) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    while (end - p >= static_cast<std::ptrdiff_t>(sizeof kEightBlanks)) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, p, sizeof eight);
      std::uint64_t not_blank = eight ^ kEightBlanks;
      if (not_blank != 0) {
        p += std::countr_zero(not_blank) / 8;
        break;
      }
      p += sizeof eight;
    }
  }
  while (p != end && is_white(*p)) ++p;
  return p;
}

// With word shortcuts, tokens are passed over eight bytes at a time while
// none of the eight can be white space. Read as a little-endian word, the
// eight bytes give their first byte below 0x21 as the lowest marked high
// bit: subtracting 0x21 from each byte sets the high bit of those below it,
// and `& ~eight` drops the bytes whose high bit was set already (from 0x80
// up). A borrow may mark bytes above the first, never below. Only that byte
// is tested exactly; a control character there belongs to the token and
// the scan goes on after it.
const char* skip_token(const char* p, const char* end) {
  if constexpr (kWordShortcuts) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    while (end - p >= static_cast<std::ptrdiff_t>(sizeof kOnes)) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, p, sizeof eight);
      std::uint64_t low = (eight - 0x21 * kOnes) & ~eight & kHighBits;
      if (low == 0) {
        p += sizeof eight;
        continue;
      }
      p += std::countr_zero(low) / 8;
      if (is_white(*p)) return p;
      ++p;
    }
  }
  while (p != end && !is_white(*p)) ++p;
  return p;
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns nullptr when no number starts at `p`.
const char* scan_number(const char* p, const char* end, std::int32_t& number) {
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || !is_digit(*p)) return nullptr;
  // Accumulate the magnitude, saturating one past the largest magnitude that
  // either bound needs.
  constexpr std::int64_t kLimit =
      -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
  std::int64_t magnitude = 0;
  for (; p != end && is_digit(*p); ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) {
    value = std::numeric_limits<std::int32_t>::max();
  }
  number = static_cast<std::int32_t>(value);
  return p;
}

}  // namespace

std::string_view first_token(std::string_view line) {
  const char* end = line.data() + line.size();
  const char* token = skip_white(line.data(), end);
  return {token, static_cast<std::size_t>(skip_token(token, end) - token)};
}

char line_command(std::string_view line) {
  const char* end = line.data() + line.size();
  const char* p = skip_white(line.data(), end);
  if (p == end || (*p != ';' && *p != 'e' && *p != 'h')) return 0;
  return p + 1 == end || is_white(p[1]) ? *p : '\0';
}

int scan_fields(std::string_view line, std::span<const FieldKind> pattern,
                std::span<ScannedField> fields) {
  const char* p = line.data();
  const char* end = p + line.size();
  int filled = 0;
  for (std::size_t i = 0; i < pattern.size() && i < fields.size(); ++i) {
    p = skip_white(p, end);
    ScannedField& field = fields[i];
    switch (pattern[i]) {
      case FieldKind::text: {
        const char* token_end = skip_token(p, end);
        if (token_end == p) return filled;
        field.text =
            std::string_view(p, static_cast<std::size_t>(token_end - p));
        p = token_end;
        break;
      }
      case FieldKind::number:
        p = scan_number(p, end, field.number);
        if (p == nullptr) return filled;
        break;
      case FieldKind::character:
        if (p == end) return filled;
        field.character = *p++;
        break;
    }
    ++filled;
  }
  return filled;
}

Form scan_line_form_exactly(std::string_view line, LineFields& fields) {
  for (const LineFormFields& form : kLineForms) {
    int filled = scan_fields(line, line_form_kinds(form.form), fields);
    if (filled == static_cast<int>(form.size)) return form.form;
  }
  return Form::none;
}

Form scan_line_form(std::string_view line, LineFields& fields) {
  Form form = Form::none;
  if (scan_plain_line(line, fields, form)) return form;
  return scan_line_form_exactly(line, fields);
}

}  // namespace tfo
