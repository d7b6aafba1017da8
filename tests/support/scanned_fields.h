#ifndef TFO_TESTS_SUPPORT_SCANNED_FIELDS_H
#define TFO_TESTS_SUPPORT_SCANNED_FIELDS_H

// Scanned fields as text, for tables of scanner cases.

#include <string>
#include <string_view>
#include <vector>

#include "config/line_forms.h"

namespace tfo::testing {

// A pattern written as letters: T text, N number, C character.
inline std::vector<FieldKind> pattern_of(std::string_view letters) {
  std::vector<FieldKind> pattern;
  for (char letter : letters) {
    pattern.push_back(letter == 'T'   ? FieldKind::text
                      : letter == 'N' ? FieldKind::number
                                      : FieldKind::character);
  }
  return pattern;
}

// A scanned field as text: the text itself, the number in decimal, or the
// character alone.
inline std::string describe(FieldKind kind, const ScannedField& field) {
  switch (kind) {
    case FieldKind::text:
      return std::string(field.text);
    case FieldKind::number:
      return std::to_string(field.number);
    case FieldKind::character:
      return std::string(1, field.character);
  }
  return "";
}

// The fields of a line's form, as text.
inline std::vector<std::string> fields_of(Form form, const LineFields& fields) {
  std::span<const FieldKind> kinds = line_form_kinds(form);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    texts.push_back(describe(kinds[i], fields[i]));
  }
  return texts;
}

inline std::string form_name(Form form) {
  switch (form) {
    case Form::both_by_number:
      return "both by number";
    case Form::distant_explicit:
      return "distant explicit";
    case Form::both_explicit:
      return "both explicit";
    case Form::none:
      return "none";
  }
  return "?";
}

}  // namespace tfo::testing

#endif
