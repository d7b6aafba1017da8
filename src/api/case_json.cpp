#include "api/case_json.h"

#include <array>

#include "api/json_text.h"
#include "config/line_scanner.h"
#include "io/output.h"

namespace tfo {
namespace {

// A mode set as the console reads it: eight characters, highest mode
// first, 'x' for a mode present and '-' for one absent. AMR-WB sets use the
// same bits, so their five modes are the last five characters.
std::string_view mode_set_text(std::uint8_t set, std::array<char, 8>& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    text.at(i) = (set >> (text.size() - 1 - i) & 1u) != 0 ? 'x' : '-';
  }
  return {text.data(), text.size()};
}

void append_key(std::string& json, std::string_view key) {
  json += ",\"";
  json += key;
  json += "\":";
}

void append_number(std::string& json, long value) {
  char text[kIntTextSize];
  json += format_int(value, text);
}

void append_set(std::string& json, std::string_view key, std::uint8_t set) {
  std::array<char, 8> text{};
  append_key(json, key);
  append_json_string(json, mode_set_text(set, text));
}

void append_side(std::string& json, std::string_view key,
                 const SideConfig& side) {
  append_key(json, key);
  json += "{\"type\":";
  append_json_string(json, side.type_name);
  json += side.given == Given::number ? R"(,"given":"number")"
                                      : R"(,"given":"explicit")";
  append_key(json, "number");
  if (side.given == Given::number) {
    append_number(json, side.number);
  } else {
    json += "null";
  }
  append_set(json, "ACS", side.ACS);
  append_set(json, "SCS", side.SCS);
  append_key(json, "MACS");
  append_number(json, side.MACS);
  json += side.OM ? R"(,"OM":"y"})" : R"(,"OM":"n"})";
}

void append_suggestions(std::string& json, const Suggestions& suggestions) {
  append_key(json, "suggestions");
  if (!suggestions.accepted) {
    json += "null";
    return;
  }
  json += '[';
  for (const Suggestion& suggestion : suggestions.list) {
    if (&suggestion != suggestions.list.data()) json += ',';
    json += "{\"line\":";
    append_json_string(json, suggestion.line);
    append_key(json, "outcome");
    append_json_string(json, outcome_name(suggestion.outcome));
    append_key(json, "verdict");
    append_json_string(json, verdict_lines(suggestion.verdict));
    append_key(json, "change");
    append_json_string(json, suggestion.change);
    json += '}';
  }
  json += ']';
}

// What a rejected line cannot fill.
constexpr std::string_view kRejectedFields =
    R"(,"verdict":null,"verdict_name":null,"outcome":null)";
constexpr std::string_view kRejectedSets =
    R"(,"local":null,"distant":null,"iACS":null,"oACS":null,"cSCS":null,)"
    R"("c_MACS":null,"steps":null)";

}  // namespace

std::string plain_message(std::string_view errors) {
  std::string message;
  for (char c : errors) {
    if (c != '\a') message += c;
  }
  while (!message.empty() && is_white(message.back())) message.pop_back();
  return message;
}

std::string_view verdict_lines(std::string_view verdict) {
  while (verdict.ends_with('\n')) verdict.remove_suffix(1);
  return verdict;
}

void append_case_json(std::string& json, std::string_view text,
                      const CaseResult& result, LineOrigin origin,
                      const Suggestions* suggestions) {
  json += "{\"line\":";
  append_number(json, static_cast<long>(origin.line));
  append_key(json, "piece");
  append_number(json, static_cast<long>(origin.piece));
  append_key(json, "text");
  append_json_string(json, text);
  json += result.accepted ? R"(,"accepted":true,"error":null)"
                          : R"(,"accepted":false)";
  if (!result.accepted) {
    append_key(json, "error");
    append_json_string(json, plain_message(result.errors));
    json += kRejectedFields;
  } else {
    append_key(json, "verdict");
    append_json_string(json, verdict_lines(result.verdict));
    append_key(json, "verdict_name");
    append_json_string(json, verdict_name(result.verdict_id));
    append_key(json, "outcome");
    append_json_string(json, outcome_name(result.outcome));
  }
  append_key(json, "form");
  if (result.form.has_value()) {
    append_number(json, static_cast<long>(*result.form));
  } else {
    json += "null";
  }
  if (!result.accepted) {
    json += kRejectedSets;
  } else {
    append_side(json, "local", result.local);
    append_side(json, "distant", result.distant);
    append_set(json, "iACS", result.iACS);
    append_set(json, "oACS", result.oACS);
    append_set(json, "cSCS", result.cSCS);
    append_key(json, "c_MACS");
    append_number(json, result.c_MACS);
    append_key(json, "steps");
    json += '[';
    for (const std::string& step : result.explanation) {
      if (&step != result.explanation.data()) json += ',';
      append_json_string(json, step);
    }
    json += ']';
  }
  if (suggestions != nullptr) append_suggestions(json, *suggestions);
  json += '}';
}

std::string case_json(std::string_view text, const CaseResult& result,
                      LineOrigin origin, const Suggestions* suggestions) {
  std::string json;
  append_case_json(json, text, result, origin, suggestions);
  return json;
}

}  // namespace tfo
