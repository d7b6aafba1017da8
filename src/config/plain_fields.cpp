#include "config/plain_fields.h"

#include <utility>

namespace tfo {
namespace {

// The field of kind kKind from token `i`; kLast where no field follows.
template <FieldKind kKind, bool kLast>
Match plain_field(const PlainTokens& tokens, std::size_t i,
                  ScannedField& field) {
  if constexpr (kKind == FieldKind::number) {
    return plain_number_field(tokens, i, field);
  } else {
    if (i >= tokens.count) return Match::no;
    if constexpr (kKind == FieldKind::text) {
      field.text = tokens.token(i);
    } else {
      if (!kLast && tokens.size(i) != 1) return Match::undecided;
      field.character = tokens.first(i);
    }
    return Match::yes;
  }
}

// Fields kFrom on of form kForm of the table, unrolled when compiling:
// each a test of its own kind. Where one is not yes, `stop` is its index.
template <std::size_t kForm, std::size_t kFrom>
Match match_fields(const PlainTokens& tokens, LineFields& fields,
                   std::size_t& stop) {
  constexpr LineFormFields kFields = kLineForms[kForm];
  if constexpr (kFrom == kFields.size) {
    return Match::yes;
  } else {
    Match match = plain_field<kFields.kinds[kFrom], kFrom + 1 == kFields.size>(
        tokens, kFrom, fields[kFrom]);
    if (match != Match::yes) {
      stop = kFrom;
      return match;
    }
    return match_fields<kForm, kFrom + 1>(tokens, fields, stop);
  }
}

// How many leading fields two forms take alike: the same kinds, and a
// character field last in both or in neither.
constexpr std::size_t shared_fields(const LineFormFields& a,
                                    const LineFormFields& b) {
  std::size_t at = 0;
  for (; at < a.size && at < b.size && a.kinds[at] == b.kinds[at]; ++at) {
    if (a.kinds[at] == FieldKind::character &&
        (at + 1 == a.size) != (at + 1 == b.size)) {
      break;
    }
  }
  return at;
}

// Form kForm and those after it, where the form before stopped at field
// `stop`: the fields it shares with that form are taken already where
// `stop` lies beyond them, and fail as they did where it does not.
template <std::size_t kForm>
Match match_forms(const PlainTokens& tokens, LineFields& fields,
                  std::size_t stop, Form& form) {
  if constexpr (kForm == kLineForms.size()) {
    form = Form::none;
    return Match::yes;
  } else {
    constexpr std::size_t kShared =
        kForm == 0 ? 0
                   : shared_fields(kLineForms[kForm - 1], kLineForms[kForm]);
    Match match = Match::no;
    if (stop >= kShared) {
      match = match_fields<kForm, kShared>(tokens, fields, stop);
    }
    if (match == Match::yes) form = kLineForms[kForm].form;
    if (match != Match::no) return match;
    return match_forms<kForm + 1>(tokens, fields, stop, form);
  }
}

}  // namespace

Match plain_number_field(const PlainTokens& tokens, std::size_t i,
                         ScannedField& field) {
  if (i >= tokens.count) return Match::no;
  const char* digits = tokens.line + tokens.at[2 * i];
  std::size_t size = tokens.size(i);
  auto digit =
      static_cast<unsigned>(static_cast<unsigned char>(digits[0]) - '0');
  if (digit > 9) {
    bool sign = digits[0] == '+' || digits[0] == '-';
    bool digit_next = size > 1 && digits[1] >= '0' && digits[1] <= '9';
    return sign && digit_next ? Match::undecided : Match::no;
  }
  // Nine digits never reach the 32-bit bound.
  if (size > 9) return Match::undecided;
  auto value = static_cast<std::int32_t>(digit);
  for (std::size_t k = 1; k < size; ++k) {
    digit = static_cast<unsigned>(static_cast<unsigned char>(digits[k]) - '0');
    if (digit > 9) return Match::undecided;
    value = value * 10 + static_cast<std::int32_t>(digit);
  }
  field.number = value;
  return Match::yes;
}

bool match_plain_line(const PlainTokens& tokens, LineFields& fields,
                      Form& form) {
  return match_forms<0>(tokens, fields, 0, form) == Match::yes;
}

}  // namespace tfo
