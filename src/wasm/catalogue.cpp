/*
 * Builds one JSON object that lists the codec types by number, then the mode names. The limits are
 * not written down here: the highest MACS, the forbidden modes and the preferred configurations
 * are found by running trial configurations through the checks and keeping what they accept, so
 * they follow when the checks change. Each helper appends to the one string passed along, and the
 * callers place the commas between fields.
 */
#include "wasm/catalogue.h"

#include <string>
#include <string_view>

#include "api/json_text.h"
#include "config/codec_input_names.h"
#include "config/codec_lookup.h"
#include "config/codec_names.h"
#include "config/explicit_side.h"
#include "config/preferred_config.h"

namespace tfo {
namespace {

std::string_view family(CodecType type) {
  switch (family_of(type)) {
    case CodecFamily::amr:
      return "amr";
    case CodecFamily::wideband:
      return "wideband";
    case CodecFamily::gsm:
      return "gsm";
    case CodecFamily::none:
      break;
  }
  return "none";
}

// The highest MACS that an explicit side of the type passes the checks with.
std::int32_t max_macs(CodecType type) {
  DecisionContext context;
  // Counts down from 8 and stops at the first value that gives no error: a type that takes at most
  // 4 needs five trials. 1 is the floor, returned without a trial.
  std::int32_t macs = 8;
  while (macs > 1 &&
         !check_explicit_side(
              Side::local, {type, "-------x", "-------x", macs, 'n'}, context)
              .empty()) {
    --macs;
  }
  return macs;
}

// The modes an explicit side of the type may not hold, as a mode set: each
// one alone in both sets fails the checks.
std::int32_t forbidden_modes(CodecType type) {
  std::int32_t forbidden = 0;
  for (int bit = 0; bit < 8; ++bit) {
    std::string set(8, '-');
    // A set is written highest mode first, so bit 2 marks index 5, giving "-----x--", and is
    // reported as 4.
    set[static_cast<std::size_t>(7 - bit)] = 'x';
    DecisionContext context;
    // MACS stays at 1, so the trials differ in nothing but the mode.
    if (!check_explicit_side(Side::local, {type, set, set, 1, 'n'}, context)
             .empty()) {
      forbidden |= 1 << bit;
    }
  }
  return forbidden;
}

void append_string(std::string& json, std::string_view text) {
  append_json_string(json, text);
}

// The value's type picks the overload, so callers write long{...}: a plain int converts equally
// well to long and bool and would be ambiguous.
void append_field(std::string& json, std::string_view name, long value) {
  append_string(json, name);
  json += ':';
  json += std::to_string(value);
}

void append_field(std::string& json, std::string_view name, bool value) {
  append_string(json, name);
  json += value ? ":true" : ":false";
}

void append_field(std::string& json, std::string_view name,
                  std::string_view value) {
  append_string(json, name);
  json += ':';
  append_string(json, value);
}

void append_preferred(std::string& json, CodecType type) {
  json += "\"preferred\":[";
  bool first = true;
  for (std::int32_t number = 0; number < kPreferredNumbers; ++number) {
    // Fresh for each number, so the values written below come from this expansion alone.
    DecisionContext context;
    if (!expand_preferred_config(type, number, Side::local, context).empty()) {
      continue;
    }
    // Refused numbers leave gaps, so the comma depends on what was written, not on the number:
    // with 0 refused, 1 gets none before it.
    if (!first) json += ',';
    first = false;
    json += '{';
    append_field(json, "number", long{number});
    json += ',';
    append_field(json, "ACS", long{context.l_ACS});
    json += ',';
    append_field(json, "SCS", long{context.l_SCS});
    json += ',';
    append_field(json, "MACS", long{context.l_MACS});
    json += ',';
    append_field(json, "OM", context.l_OM != 0);
    json += '}';
  }
  json += ']';
}

void append_type(std::string& json, CodecType type) {
  std::string_view name = without_padding(codec_type_name(type).text);
  CodecType explicit_type = type;
  json += '{';
  append_field(json, "type", long{type});
  json += ',';
  append_field(json, "name", name);
  json += ',';
  append_field(json, "family", family(type));
  json += ',';
  // True where the type's own name, without its padding, is found among the narrow-band names;
  // explicit_type is not read afterwards.
  append_field(json, "explicit",
               lookup_codec_type(name, NameSet::narrow_band, explicit_type));
  json += ',';
  append_field(json, "maxMACS", long{max_macs(type)});
  json += ',';
  json += "\"inputNames\":[";
  bool first = true;
  for (const InputName& entry : kInputNames) {
    if (entry.type != type) continue;
    if (!first) json += ',';
    first = false;
    append_string(json, entry.name);
  }
  json += "],";
  append_field(json, "forbiddenModes", long{forbidden_modes(type)});
  json += ',';
  append_preferred(json, type);
  json += '}';
}

void append_modes(std::string& json, std::string_view name, int count,
                  PrintedName (*mode_name)(int)) {
  append_string(json, name);
  json += ":[";
  for (int bit = 0; bit < count; ++bit) {
    if (bit > 0) json += ',';
    // Each name is asked for by a set of one mode: bit 3 passes 8.
    append_string(json, without_padding(mode_name(1 << bit).text));
  }
  json += ']';
}

}  // namespace

std::string catalogue_json() {
  std::string json = "{\"types\":[";
  // Types are written without gaps from 0, so an entry's index in the array equals its "type".
  for (int type = 0; type < kCodecTypeCount; ++type) {
    if (type > 0) json += ',';
    append_type(json, static_cast<CodecType>(type));
  }
  json += "],";
  append_modes(json, "amrModes", 8, codec_mode_name);
  json += ',';
  append_modes(json, "widebandModes", 5, wb_codec_mode_name);
  json += '}';
  return json;
}

}  // namespace tfo
