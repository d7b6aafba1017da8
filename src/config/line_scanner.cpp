#include "config/line_scanner.h"

#include <cstring>
#include <limits>

namespace tfo {
namespace {

// Lines laid out in columns carry long runs of blanks; they are passed over
// eight at a time before the bytes are looked at one by one.
void skip_white(std::string_view& rest) {
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
  std::size_t i = 0;
  while (rest.size() - i >= sizeof kEightBlanks) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, rest.data() + i, sizeof eight);
    if (eight != kEightBlanks) break;
    i += sizeof eight;
  }
  while (i < rest.size() && is_white(rest[i])) ++i;
  rest.remove_prefix(i);
}

bool scan_text(std::string_view& rest, std::string_view& text) {
  std::size_t i = 0;
  while (i < rest.size() && !is_white(rest[i])) ++i;
  if (i == 0) return false;
  text = rest.substr(0, i);
  rest.remove_prefix(i);
  return true;
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool scan_number(std::string_view& rest, std::int32_t& number) {
  std::size_t i = 0;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) {
    negative = rest[i] == '-';
    ++i;
  }
  if (i == rest.size() || !is_digit(rest[i])) return false;
  // Accumulate the magnitude, saturating one past the largest magnitude that
  // either bound needs.
  constexpr std::int64_t kLimit =
      -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
  std::int64_t magnitude = 0;
  for (; i < rest.size() && is_digit(rest[i]); ++i) {
    magnitude = magnitude * 10 + (rest[i] - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) {
    value = std::numeric_limits<std::int32_t>::max();
  }
  number = static_cast<std::int32_t>(value);
  rest.remove_prefix(i);
  return true;
}

}  // namespace

std::string_view first_token(std::string_view line) {
  skip_white(line);
  std::string_view token;
  scan_text(line, token);
  return token;
}

int scan_fields(std::string_view line, std::span<const FieldKind> pattern,
                std::span<ScannedField> fields) {
  int filled = 0;
  for (std::size_t i = 0; i < pattern.size() && i < fields.size(); ++i) {
    skip_white(line);
    ScannedField& field = fields[i];
    bool ok = false;
    switch (pattern[i]) {
      case FieldKind::text:
        ok = scan_text(line, field.text);
        break;
      case FieldKind::number:
        ok = scan_number(line, field.number);
        break;
      case FieldKind::character:
        ok = !line.empty();
        if (ok) {
          field.character = line.front();
          line.remove_prefix(1);
        }
        break;
    }
    if (!ok) break;
    ++filled;
  }
  return filled;
}

}  // namespace tfo
