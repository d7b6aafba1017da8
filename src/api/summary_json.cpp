// The summary as one JSON object.

#include <string>

#include "api/batch_summary.h"
#include "api/case_json.h"
#include "api/json_text.h"
#include "api/printed_verdict.h"
#include "api/summary_order.h"

namespace tfo {
namespace {

void append_number(std::string& json, std::uint64_t number) {
  json += std::to_string(number);
}

void append_key(std::string& json, std::string_view key) {
  json += '"';
  json += key;
  json += "\":";
}

void append_ref(std::string& json, const SummaryRef& ref) {
  json += "{\"file\":";
  append_number(json, ref.file);
  json += ",\"line\":";
  append_number(json, ref.line);
  json += ",\"piece\":";
  append_number(json, ref.piece);
  json += '}';
}

// The keys of a list: "count", "first" and "more", without braces.
void append_list(std::string& json, const RefList& list) {
  json += "\"count\":";
  append_number(json, list.count);
  json += ",\"first\":[";
  for (std::size_t i = 0; i < list.first.size(); ++i) {
    if (i > 0) json += ',';
    append_ref(json, list.first[i]);
  }
  json += "],\"more\":";
  append_number(json, list.count - list.first.size());
}

void append_files(std::string& json, const BatchSummary& summary) {
  json += "\"files\":[";
  for (std::size_t i = 0; i < summary.files.size(); ++i) {
    const SummaryFile& file = summary.files[i];
    if (i > 0) json += ',';
    json += "{\"name\":";
    append_json_string(json, file.name);
    json += ",\"lines\":";
    append_number(json, file.lines);
    json += ",\"ended\":";
    if (file.ended) {
      append_ref(json, *file.ended);
    } else {
      json += "null";
    }
    json += ",\"unread_lines\":";
    append_number(json, file.unread_lines);
    json += ",\"unread_bytes\":";
    append_number(json, file.unread_bytes);
    json += '}';
  }
  json += ']';
}

void append_outcomes(std::string& json, const BatchSummary& summary) {
  json += "\"by_outcome\":[";
  for (std::size_t i = 0; i < summary.by_outcome.size(); ++i) {
    if (i > 0) json += ',';
    json += "{\"outcome\":";
    append_json_string(json, outcome_name(static_cast<Outcome>(i)));
    json += ',';
    append_list(json, summary.by_outcome[i]);
    json += '}';
  }
  json += ']';
}

void append_verdicts(std::string& json, const BatchSummary& summary) {
  json += "\"by_verdict\":[";
  bool first = true;
  for (Verdict verdict : verdicts_by_lines(summary)) {
    if (!first) json += ',';
    first = false;
    json += "{\"verdict_name\":";
    append_json_string(json, verdict_name(verdict));
    json += ",\"verdict\":";
    append_json_string(json, verdict_lines(printed_verdict_view(verdict)));
    json += ",\"outcome\":";
    append_json_string(json, outcome_name(verdict_outcome(verdict)));
    json += ',';
    append_list(json, summary.by_verdict[static_cast<std::size_t>(verdict)]);
    json += '}';
  }
  json += ']';
}

void append_type_pairs(std::string& json, const BatchSummary& summary) {
  json += "\"by_type_pair\":[";
  bool first = true;
  for (std::size_t index : type_pairs_met(summary)) {
    const TypePairCount& pair = summary.by_type_pair[index];
    if (!first) json += ',';
    first = false;
    json += "{\"local\":";
    append_json_string(json, type_name(index / kCodecTypeCount));
    json += ",\"distant\":";
    append_json_string(json, type_name(index % kCodecTypeCount));
    json += ",\"outcomes\":[";
    for (std::size_t i = 0; i < pair.outcomes.size(); ++i) {
      if (i > 0) json += ',';
      append_number(json, pair.outcomes[i]);
    }
    json += "],";
    append_list(json, pair.lines);
    json += '}';
  }
  json += ']';
}

void append_rejected(std::string& json, const BatchSummary& summary) {
  json += "\"rejected\":{";
  append_list(json, summary.rejected);
  json += ",\"by_message\":[";
  bool first = true;
  for (std::size_t index : messages_by_lines(summary)) {
    const MessageCount& message = summary.by_message[index];
    if (!first) json += ',';
    first = false;
    json += "{\"message\":";
    append_json_string(json, plain_message(message.message));
    json += ',';
    append_list(json, message.lines);
    json += '}';
  }
  json += "]}";
}

}  // namespace

std::string summary_json(const BatchSummary& summary) {
  std::string json = "{";
  append_files(json, summary);
  json += ',';
  append_key(json, "lines");
  append_number(json, summary.lines);
  json += ',';
  append_key(json, "cases");
  append_number(json, summary.cases);
  json += ',';
  append_outcomes(json, summary);
  json += ',';
  append_verdicts(json, summary);
  json += ',';
  append_type_pairs(json, summary);
  json += ',';
  append_rejected(json, summary);
  json += ",\"commands\":{\"comments\":";
  append_number(json, summary.comments);
  json += ",\"help\":";
  append_number(json, summary.help);
  json += ",\"exit\":";
  append_number(json, summary.exits);
  json += "},\"changes\":{\"bounded\":false,\"bound\":null,\"list\":[]}}";
  return json;
}

}  // namespace tfo
