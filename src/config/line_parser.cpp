/*
 * Turns one text line into the configuration of both sides. The scanner splits the line into
 * fields and settles its form, which decides whether a side is expanded from a preferred
 * configuration number or checked as written out. The local side is finished before the distant
 * one is looked at, and the first message ends the work, so a rejected line can leave the context
 * partly filled.
 */
#include "config/line_parser.h"

#include "config/codec_lookup.h"
#include "config/explicit_side.h"
#include "config/line_scanner.h"
#include "config/preferred_config.h"

namespace tfo {
namespace {

constexpr std::string_view kNoForm =
    "\a\aERROR! This combination of parameters is not supported by this "
    "program\n";

// Sets the side's type from its name, or gives the message that rejects the
// line for a side given by number (unknown name) or given explicitly (name
// not allowed here).
std::string_view take_type(Side side, std::string_view name, NameSet names,
                           DecisionContext& context) {
  CodecType& type = side_fields(context, side).type;
  if (lookup_codec_type(name, names, type)) return {};
  // The name set also tells how the side was given, so a misspelt name on an explicit side is
  // reported as not allowed here, not as unknown.
  if (names == NameSet::full) {
    return side == Side::local ? "\a\aERROR: unknown local Codec Type\n"
                               : "\a\aERROR: unknown distant codec type\n";
  }
  return side == Side::local
             ? "\a\aERROR: local Codec Type not allowed here\n"
             : "\a\aERROR: distant Codec Type not allowed here\n";
}

std::string_view take_numbered_side(Side side, const ScannedField& name,
                                    const ScannedField& number,
                                    DecisionContext& context) {
  std::string_view rejection =
      take_type(side, name.text, NameSet::full, context);
  if (!rejection.empty()) return rejection;
  // Read back from the context, where take_type has just stored it; the expansion depends on it.
  const CodecType type = side_fields(context, side).type;
  return expand_preferred_config(type, number.number, side, context);
}

// `fields` starts at the side's type name, followed by ACS, SCS, MACS, OM.
std::string_view take_explicit_side(Side side, const ScannedField* fields,
                                    DecisionContext& context) {
  std::string_view rejection =
      take_type(side, fields[0].text, NameSet::narrow_band, context);
  if (!rejection.empty()) return rejection;
  ExplicitSide given{side_fields(context, side).type, fields[1].text,
                     fields[2].text, fields[3].number, fields[4].character};
  return check_explicit_side(side, given, context);
}

void report_shape(Form form, const LineFields& fields, LineShape& shape) {
  shape.form = form;
  // In the other forms field 1 holds no number, so it must not be read; the shape's numbers then
  // stay as the caller left them.
  if (form == Form::both_by_number || form == Form::distant_explicit) {
    shape.l_number = fields[1].number;
  }
  if (form == Form::both_by_number) shape.d_number = fields[3].number;
}

}  // namespace

std::string_view parse_configuration_line(std::string_view line,
                                          DecisionContext& context,
                                          LineShape* shape) {
  // Left uninitialised: only the fields and members that belong to the returned form may be read.
  LineFields fields;
  Form form = scan_line_form(line, fields);
  if (shape != nullptr) report_shape(form, fields, *shape);
  std::string_view rejection;
  switch (form) {
    case Form::both_by_number:
      rejection =
          take_numbered_side(Side::local, fields[0], fields[1], context);
      if (!rejection.empty()) return rejection;
      return take_numbered_side(Side::distant, fields[2], fields[3], context);
    case Form::distant_explicit:
      rejection =
          take_numbered_side(Side::local, fields[0], fields[1], context);
      if (rejection.empty()) {
        // The distant name follows the local name and number, hence index 2; after a five-field
        // explicit local side it is index 5.
        rejection = take_explicit_side(Side::distant, &fields[2], context);
      }
      break;
    case Form::both_explicit:
      rejection = take_explicit_side(Side::local, fields.data(), context);
      if (rejection.empty()) {
        rejection = take_explicit_side(Side::distant, &fields[5], context);
      }
      break;
    case Form::none:
      return kNoForm;
  }
  // An explicit GSM side passes its check with nothing written, so without this step it would keep
  // whatever the context held before.
  if (rejection.empty()) complete_gsm_sides(context);
  return rejection;
}

}  // namespace tfo
