#ifndef TFO_CONFIG_LINE_FORMS_H
#define TFO_CONFIG_LINE_FORMS_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tfo/vocabulary.h"

// The three forms of a configuration line and the fields they fill: the one
// table that the exact scanner, the fast path, their tests and the fuzzer
// read.

namespace tfo {

enum class FieldKind {
  text,       // the longest run of non-white characters
  number,     // an optional sign and at least one decimal digit
  character,  // exactly one character
};

struct LineFormFields {
  Form form;
  std::size_t size;  // fields of the form, the first `size` of `kinds`
  std::array<FieldKind, 10> kinds;
};

inline constexpr std::array<LineFormFields, 3> kLineForms = [] {
  using enum FieldKind;
  return std::array<LineFormFields, 3>{{
      // local type, number; distant type, number
      {Form::both_by_number, 4, {text, number, text, number}},
      // local type, number; distant type, ACS, SCS, MACS, OM
      {Form::distant_explicit,
       7,
       {text, number, text, text, text, number, character}},
      // local type, ACS, SCS, MACS, OM; distant type, ACS, SCS, MACS, OM
      {Form::both_explicit,
       10,
       {text, text, text, number, character, text, text, text, number,
        character}},
  }};
}();

// The entry of `form` in kLineForms, which lists the forms from 1.
constexpr std::size_t line_form_index(Form form) {
  return static_cast<std::size_t>(form) - 1;
}

// The kinds of the fields of `form`, in order; none for Form::none.
constexpr std::span<const FieldKind> line_form_kinds(Form form) {
  if (form == Form::none) return {};
  const LineFormFields& fields = kLineForms[line_form_index(form)];
  return std::span(fields.kinds).first(fields.size);
}

// The fields of the longest form.
inline constexpr std::size_t kLineFields =
    std::max({kLineForms[0].size, kLineForms[1].size, kLineForms[2].size});

static_assert(
    [] {
      for (std::size_t at = 0; at < kLineForms.size(); ++at) {
        const LineFormFields& form = kLineForms[at];
        if (form.form == Form::none || line_form_index(form.form) != at) {
          return false;
        }
        if (form.size == 0 || form.size > form.kinds.size()) return false;
        if (form.kinds[0] != FieldKind::text) return false;
      }
      return true;
    }(),
    "the table lists the forms in their order, each starting with a type");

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
// a scan reports as filled.
struct ScannedField {
  FieldText text;       // for FieldKind::text
  std::int32_t number;  // for FieldKind::number
  char character;       // for FieldKind::character
};

using LineFields = std::array<ScannedField, kLineFields>;

}  // namespace tfo

#endif
