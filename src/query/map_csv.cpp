/*
 * Builds the table of every pair of preferred configurations by running each pair through the
 * decision. The axis keeps only the type and number combinations that expand without complaint,
 * and the same axis serves as rows and columns, so n entries give n times n rows after the header.
 */
#include "query/map_csv.h"

#include <string_view>

#include "config/codec_names.h"
#include "config/preferred_config.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

constexpr std::int32_t kGsmNumber = 1;

// One CSV field: quoted where it holds a comma, a quote or a line break,
// its quotes doubled.
void append_field(std::string& csv, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    csv += field;
    return;
  }
  csv += '"';
  for (char c : field) {
    if (c == '"') csv += '"';
    csv += c;
  }
  csv += '"';
}

}  // namespace

std::vector<MapEntry> map_axis() {
  std::vector<MapEntry> axis;
  for (int value = 0; value < kCodecTypeCount; ++value) {
    auto type = static_cast<CodecType>(value);
    std::string name(
        without_padding(kTypeNames.at(static_cast<std::size_t>(value))));
    DecisionContext context;
    if (is_gsm(type)) {
      axis.push_back({name, kGsmNumber});
      continue;
    }
    for (std::int32_t number = 0; number < kPreferredNumbers; ++number) {
      // An empty result means the number expands for this type; any other result leaves it off the
      // axis, so a type's numbers may have gaps.
      if (expand_preferred_config(type, number, Side::local, context).empty()) {
        axis.push_back({name, number});
      }
    }
  }
  return axis;
}

std::string map_csv() {
  std::vector<MapEntry> axis = map_axis();
  std::string csv = "line,verdict,outcome\r\n";
  for (const MapEntry& local : axis) {
    for (const MapEntry& distant : axis) {
      std::string line = local.type_name + ' ' + std::to_string(local.number) +
                         ' ' + distant.type_name + ' ' +
                         std::to_string(distant.number);
      // The pair is decided from its text, like a line typed by a user, so parsing applies here
      // too and a pair can come back rejected.
      CaseResult result = decide_case(line);
      append_field(csv, line);
      csv += ',';
      append_field(csv, result.accepted ? result.verdict : result.errors);
      csv += ',';
      append_field(csv, result.accepted ? outcome_name(result.outcome)
                                        : std::string_view("rejected"));
      csv += "\r\n";
    }
  }
  return csv;
}

}  // namespace tfo
