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

bool reject(Output& output, std::string_view message) {
  write_err(output, message);
  return false;
}

// Sets the side's type from its name, or rejects the line with the message
// for a side given by number (unknown name) or given explicitly (name not
// allowed here).
bool take_type(Side side, std::string_view name, NameSet names,
               DecisionContext& context, Output& output) {
  CodecType& type = side == Side::local ? context.l_Type : context.d_Type;
  if (lookup_codec_type(name, names, type)) return true;
  if (names == NameSet::full) {
    return reject(output, side == Side::local
                              ? "\a\aERROR: unknown local Codec Type\n"
                              : "\a\aERROR: unknown distant codec type\n");
  }
  return reject(output,
                side == Side::local
                    ? "\a\aERROR: local Codec Type not allowed here\n"
                    : "\a\aERROR: distant Codec Type not allowed here\n");
}

bool take_numbered_side(Side side, const ScannedField& name,
                        const ScannedField& number, DecisionContext& context,
                        Output& output) {
  if (!take_type(side, name.text, NameSet::full, context, output)) return false;
  CodecType type = side == Side::local ? context.l_Type : context.d_Type;
  return expand_preferred_config(type, number.number, side, context, output);
}

// `fields` starts at the side's type name, followed by ACS, SCS, MACS, OM.
bool take_explicit_side(Side side, const ScannedField* fields,
                        DecisionContext& context, Output& output) {
  if (!take_type(side, fields[0].text, NameSet::narrow_band, context, output)) {
    return false;
  }
  ExplicitSide given{side == Side::local ? context.l_Type : context.d_Type,
                     fields[1].text, fields[2].text, fields[3].number,
                     fields[4].character};
  return check_explicit_side(side, given, context, output);
}

void report_shape(Form form, const LineFields& fields, LineShape& shape) {
  shape.form = form;
  if (form == Form::both_by_number || form == Form::distant_explicit) {
    shape.l_number = fields[1].number;
  }
  if (form == Form::both_by_number) shape.d_number = fields[3].number;
}

}  // namespace

bool parse_configuration_line(std::string_view line, DecisionContext& context,
                              Output& output, LineShape* shape) {
  LineFields fields;
  Form form = scan_line_form(line, fields);
  if (shape != nullptr) report_shape(form, fields, *shape);
  switch (form) {
    case Form::both_by_number:
      return take_numbered_side(Side::local, fields[0], fields[1], context,
                                output) &&
             take_numbered_side(Side::distant, fields[2], fields[3], context,
                                output);
    case Form::distant_explicit:
      if (!take_numbered_side(Side::local, fields[0], fields[1], context,
                              output) ||
          !take_explicit_side(Side::distant, &fields[2], context, output)) {
        return false;
      }
      complete_gsm_sides(context);
      return true;
    case Form::both_explicit:
      if (!take_explicit_side(Side::local, fields.data(), context, output) ||
          !take_explicit_side(Side::distant, &fields[5], context, output)) {
        return false;
      }
      complete_gsm_sides(context);
      return true;
    case Form::none:
      break;
  }
  return reject(output, kNoForm);
}

}  // namespace tfo
