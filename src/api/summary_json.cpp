// The summary as one JSON object.

#include <string>

#include "api/batch_summary.h"
#include "api/case_json.h"
#include "api/config_line.h"
#include "api/json_text.h"
#include "api/printed_verdict.h"
#include "api/summary_order.h"

namespace tfo {
namespace {

// The object being written: each key after the first of its object is led
// by a comma.
struct JsonWriter {
  std::string text;
  bool first = true;  // no key yet in the innermost object or list
};

// Does not add a comma itself: an object or list that is an element of a list needs next() before
// it, while one that is a key's value follows key() directly.
void open(JsonWriter& json, char bracket) {
  json.text += bracket;
  json.first = true;
}

// The closed object or list is itself an entry of the one around it, so whatever comes next there
// needs a comma. That is why one flag is enough for any depth of nesting and no stack is kept.
void close(JsonWriter& json, char bracket) {
  json.text += bracket;
  json.first = false;
}

// A comma where something came before in the object or list.
void next(JsonWriter& json) {
  if (!json.first) json.text += ',';
  json.first = false;
}

// The name is copied without escaping, so it must hold no quote, backslash or control character;
// text from the summary goes through string() as a value instead.
void key(JsonWriter& json, std::string_view name) {
  next(json);
  json.text += '"';
  json.text += name;
  json.text += "\":";
  json.first = true;  // the value follows without a comma
}

void number(JsonWriter& json, std::string_view name, std::uint64_t value) {
  key(json, name);
  json.text += std::to_string(value);
  // key() left the flag set so that the value got no comma; it has to be cleared once the value is
  // written, or the next key would run on without one.
  json.first = false;
}

void string(JsonWriter& json, std::string_view name, std::string_view value) {
  key(json, name);
  append_json_string(json.text, value);
  json.first = false;
}

void null(JsonWriter& json, std::string_view name) {
  key(json, name);
  json.text += "null";
  json.first = false;
}

// Works both as a list element and as the value of a key: right after key() the flag is set, so
// the next() here adds nothing.
void ref(JsonWriter& json, const SummaryRef& where) {
  next(json);
  open(json, '{');
  number(json, "file", where.file);
  number(json, "line", where.line);
  number(json, "piece", where.piece);
  close(json, '}');
}

// The keys of a list: "count", "first" and "more".
void list(JsonWriter& json, const RefList& lines) {
  // The keys go into the object the caller has open, so each caller opens and closes it and may
  // add keys of its own beside these.
  number(json, "count", lines.count);
  key(json, "first");
  open(json, '[');
  for (const SummaryRef& where : lines.first) ref(json, where);
  close(json, ']');
  // Relies on the list never holding more references than its count, as the unsigned difference
  // would wrap round otherwise. A count of 12 with 5 references held gives 7.
  number(json, "more", lines.count - lines.first.size());
}

void outcome_counts(JsonWriter& json, std::string_view name,
                    const std::array<std::uint64_t, 4>& counts) {
  // The counts carry no names, so a reader tells them apart by position alone; their order is part
  // of the format.
  key(json, name);
  open(json, '[');
  for (std::uint64_t count : counts) {
    next(json);
    json.text += std::to_string(count);
  }
  close(json, ']');
}

void files(JsonWriter& json, const BatchSummary& summary) {
  key(json, "files");
  open(json, '[');
  // The files keep the summary's order because the "file" number in each reference is an index
  // into it, starting at 0.
  for (const SummaryFile& file : summary.files) {
    next(json);
    open(json, '{');
    string(json, "name", file.name);
    number(json, "lines", file.lines);
    // Both branches write the same keys, with null where there is no value, so each file's object
    // has the same shape.
    if (file.ended) {
      key(json, "ended");
      ref(json, *file.ended);
    } else {
      null(json, "ended");
    }
    // Null says that what was left unread was not counted, which a 0 would confuse with nothing
    // left.
    if (file.unread_counted) {
      number(json, "unread_lines", file.unread_lines);
      number(json, "unread_bytes", file.unread_bytes);
    } else {
      null(json, "unread_lines");
      null(json, "unread_bytes");
    }
    close(json, '}');
  }
  close(json, ']');
}

void outcomes(JsonWriter& json, const BatchSummary& summary) {
  key(json, "by_outcome");
  open(json, '[');
  // The index is the Outcome's value. Outcomes without a line are written too, with a count of 0,
  // whereas the verdicts and type pairs below leave out those that do not occur.
  for (std::size_t i = 0; i < summary.by_outcome.size(); ++i) {
    next(json);
    open(json, '{');
    string(json, "outcome", outcome_name(static_cast<Outcome>(i)));
    list(json, summary.by_outcome[i]);
    close(json, '}');
  }
  close(json, ']');
}

void verdicts(JsonWriter& json, const BatchSummary& summary) {
  key(json, "by_verdict");
  open(json, '[');
  for (Verdict verdict : verdicts_by_lines(summary)) {
    next(json);
    open(json, '{');
    string(json, "verdict_name", verdict_name(verdict));
    string(json, "verdict", verdict_lines(printed_verdict_view(verdict)));
    string(json, "outcome", outcome_name(verdict_outcome(verdict)));
    list(json, summary.by_verdict[static_cast<std::size_t>(verdict)]);
    close(json, '}');
  }
  close(json, ']');
}

void type_pairs(JsonWriter& json, const BatchSummary& summary) {
  key(json, "by_type_pair");
  open(json, '[');
  for (std::size_t index : type_pairs_met(summary)) {
    const TypePairCount& pair = summary.by_type_pair[index];
    next(json);
    open(json, '{');
    // Undoes local * kCodecTypeCount + distant: the quotient is the local type, the remainder the
    // distant one. Were there 10 types, index 23 would be local 2 and distant 3.
    string(json, "local", type_name(index / kCodecTypeCount));
    string(json, "distant", type_name(index % kCodecTypeCount));
    outcome_counts(json, "outcomes", pair.outcomes);
    list(json, pair.lines);
    close(json, '}');
  }
  close(json, ']');
}

void rejected(JsonWriter& json, const BatchSummary& summary) {
  key(json, "rejected");
  open(json, '{');
  // The totals over all messages stand in the outer object; each entry of "by_message" then has
  // the same three keys for its own lines.
  list(json, summary.rejected);
  key(json, "by_message");
  open(json, '[');
  for (std::size_t index : messages_by_lines(summary)) {
    const MessageCount& message = summary.by_message[index];
    next(json);
    open(json, '{');
    string(json, "message", plain_message(message.message));
    list(json, message.lines);
    close(json, '}');
  }
  close(json, ']');
  close(json, '}');
}

void commands(JsonWriter& json, const BatchSummary& summary) {
  key(json, "commands");
  open(json, '{');
  number(json, "comments", summary.comments);
  number(json, "help", summary.help);
  number(json, "exit", summary.exits);
  close(json, '}');
}

void change(JsonWriter& json, const SummaryChange& entry) {
  const HelpfulChange& found = entry.change;
  next(json);
  open(json, '{');
  string(json, "side", found.side == Side::local ? "local" : "distant");
  string(json, "config", side_text(found.config));
  number(json, "cases", found.cases);
  number(json, "short", found.short_of_immediate);
  // Without a replacement only these two keys become null; the counts and line lists that follow
  // are written either way.
  if (found.found) {
    string(json, "replacement", side_text(found.replacement));
    string(json, "change", found.change);
  } else {
    null(json, "replacement");
    null(json, "change");
  }
  outcome_counts(json, "before", found.before);
  outcome_counts(json, "after", found.after);
  // The pairs hold pointers, so the two reference lists are not copied.
  for (auto [name, lines] :
       {std::pair{"better", &entry.better}, std::pair{"worse", &entry.worse}}) {
    key(json, name);
    open(json, '{');
    list(json, *lines);
    close(json, '}');
  }
  number(json, "judged", found.judged);
  number(json, "distinct", found.distinct);
  close(json, '}');
}

void changes(JsonWriter& json, const BatchSummary& summary) {
  key(json, "changes");
  open(json, '{');
  key(json, "bounded");
  // A bare true or false has no helper, so the flag is cleared by hand, as number() and null() do
  // after their values.
  json.text += summary.changes_bounded ? "true" : "false";
  json.first = false;
  if (summary.changes_bounded) {
    string(json, "bound", summary.changes_bound);
  } else {
    null(json, "bound");
  }
  key(json, "list");
  open(json, '[');
  for (const SummaryChange& entry : summary.changes) change(json, entry);
  close(json, ']');
  close(json, '}');
}

}  // namespace

// The order of the calls is the order of the keys. Each call adds one key and its value to the
// outer object and leaves the flag cleared for the next.
std::string summary_json(const BatchSummary& summary) {
  JsonWriter json;
  open(json, '{');
  files(json, summary);
  number(json, "lines", summary.lines);
  number(json, "cases", summary.cases);
  outcomes(json, summary);
  verdicts(json, summary);
  type_pairs(json, summary);
  rejected(json, summary);
  commands(json, summary);
  changes(json, summary);
  close(json, '}');
  // A member of a local is not moved on return by itself; without std::move the whole text would
  // be copied.
  return std::move(json.text);
}

}  // namespace tfo
