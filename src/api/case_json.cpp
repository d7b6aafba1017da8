/*
 * Builds the JSON object of one decided configuration line by appending to a raw buffer: each put_
 * function writes at `to` and returns the new end, which the next one takes. None of them checks
 * for room, so a caller first gets a size from the matching _bound function and allocates that
 * much. A CaseResult is first turned into an AcceptedTail of string views, so results and
 * decisions held elsewhere go through the same writer. The pieces after the head begin with a
 * comma and leave the object open; the public tail writers add the closing brace.
 */
#include "api/case_json.h"

#include <array>
#include <cstring>

#include "api/config_line.h"
#include "api/json_text.h"
#include "config/line_scanner.h"
#include "io/output.h"

namespace tfo {
namespace {

// Texts of a size known when compiling, copied as the writer copies them.
template <std::size_t N>
char* put(char* to, const char (&text)[N]) {
  // N counts the literal's terminating zero, so N - 1 bytes are copied and the next piece starts
  // right after the last character.
  copy_bytes(to, text, N - 1);
  return to + N - 1;
}

char* put_text(char* to, std::string_view text) {
  std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

// The digits are formatted into a local buffer and copied out before it goes out of scope, so no
// view of it escapes.
char* put_number(char* to, long value) {
  char text[kIntTextSize];
  return put_text(to, format_int(value, text));
}

// A mode set as the console reads it, in quotes.
char* put_set(char* to, std::uint8_t set) {
  *to++ = '"';
  to = write_mode_set_text(to, set);
  *to++ = '"';
  return to;
}

// Keys, numbers, sets and the words of a suggestion's outcome together
// take less than this.
constexpr std::size_t kFixedBound = 1024;
// Room for the fixed words of one suggestion; case_json_bound also adds it once for the two keys
// around the list.
constexpr std::size_t kSuggestionBound = 128;

char* put_side(char* to, const TailSide& side) {
  to = put(to, R"({"type":)");
  // A name already in JSON form is copied as it is, quotes included; otherwise type_name is quoted
  // and escaped here.
  to = side.type_json.empty() ? write_json_string(to, side.type_name)
                              : put_text(to, side.type_json);
  if (side.given == Given::number) {
    to = put(to, R"(,"given":"number","number":)");
    to = put_number(to, side.number);
  } else {
    // For an explicit side `number` is not read at all, so whatever it holds, -1 for instance, is
    // shown as null.
    to = put(to, R"(,"given":"explicit","number":null)");
  }
  to = put(to, R"(,"ACS":)");
  to = put_set(to, side.ACS);
  to = put(to, R"(,"SCS":)");
  to = put_set(to, side.SCS);
  to = put(to, R"(,"MACS":)");
  to = put_number(to, side.MACS);
  return side.OM ? put(to, R"(,"OM":"y"})") : put(to, R"(,"OM":"n"})");
}

// type_json is left empty, which makes put_side escape type_name. The views point into `side`,
// which must outlive the result.
TailSide tail_side(const SideConfig& side) {
  return {side.type_name, {},       side.given, side.number,
          side.ACS,       side.SCS, side.MACS,  side.OM};
}

// Gives a reason only when suggestions were accepted and the list came out empty; a refused
// request and a list with entries both give null.
char* put_why_none(char* to, const Suggestions& suggestions) {
  to = put(to, R"(,"why_no_suggestions":)");
  if (!suggestions.accepted || !suggestions.list.empty()) {
    return put(to, "null");
  }
  return write_json_string(to, suggestions.why_none_text);
}

char* put_suggestions(char* to, const Suggestions& suggestions) {
  to = put(to, R"(,"suggestions":)");
  // A refused request writes null for both keys, so a reader can tell it from an accepted one that
  // found nothing, which gives [].
  if (!suggestions.accepted) return put_why_none(put(to, "null"), suggestions);
  *to++ = '[';
  for (const Suggestion& suggestion : suggestions.list) {
    // Comparing addresses with the first element finds the start of the list without a counter, so
    // the comma goes only between objects.
    if (&suggestion != suggestions.list.data()) *to++ = ',';
    to = put(to, R"({"line":)");
    to = write_json_string(to, suggestion.line);
    to = put(to, R"(,"outcome":")");
    to = put_text(to, outcome_name(suggestion.outcome));
    to = put(to, R"(","verdict":)");
    to = write_json_string(to, verdict_lines(suggestion.verdict));
    to = put(to, R"(,"change":)");
    to = write_json_string(to, suggestion.change);
    *to++ = '}';
  }
  *to++ = ']';
  return put_why_none(to, suggestions);
}

// The form is written as one digit, so this holds only while the enumerator's value lies from 0 to
// 9.
char* put_form(char* to, const std::optional<Form>& form) {
  to = put(to, R"(,"form":)");
  if (!form.has_value()) return put(to, "null");
  *to++ = static_cast<char>('0' + static_cast<int>(*form));
  return to;
}

char* put_steps(char* to, std::string_view steps) {
  to = put(to, R"(,"steps":[)");
  bool first = true;
  // Every line, the last included, must end with a newline. Without one, find gives npos, end + 1
  // wraps to 0, nothing is removed and the loop never ends. "a\nb\n" gives "a","b", and an empty
  // text gives [].
  while (!steps.empty()) {
    std::size_t end = steps.find('\n');
    if (!first) *to++ = ',';
    to = write_json_string(to, steps.substr(0, end));
    steps.remove_prefix(end + 1);
    first = false;
  }
  *to++ = ']';
  return to;
}

// Continues an object whose head is already written, hence the leading comma. It stops after the
// steps without a brace, so that suggestions can still follow.
char* put_accepted(char* to, const AcceptedTail& tail) {
  to = put(to, R"(,"accepted":true,"error":null,"verdict":)");
  to = write_json_string(to, tail.verdict);
  to = put(to, R"(,"verdict_name":")");
  to = put_text(to, verdict_name(tail.verdict_id));
  to = put(to, R"(","outcome":")");
  to = put_text(to, outcome_name(tail.outcome));
  *to++ = '"';
  to = put_form(to, tail.form);
  to = put(to, R"(,"local":)");
  to = put_side(to, tail.local);
  to = put(to, R"(,"distant":)");
  to = put_side(to, tail.distant);
  to = put(to, R"(,"iACS":)");
  to = put_set(to, tail.iACS);
  to = put(to, R"(,"oACS":)");
  to = put_set(to, tail.oACS);
  to = put(to, R"(,"cSCS":)");
  to = put_set(to, tail.cSCS);
  // Only narrow-band and single-mode pairs have a common MACS.
  to = put(to, R"(,"c_MACS":)");
  to = tail.c_MACS == 0 ? put(to, "null") : put_number(to, tail.c_MACS);
  return put_steps(to, tail.steps);
}

// The steps of a result, each line ended by a newline, as a decision's own
// words are held.
std::string joined_steps(const std::vector<std::string>& explanation) {
  std::string steps;
  for (const std::string& step : explanation) {
    steps += step;
    steps += '\n';
  }
  return steps;
}

// Copies no text: the verdict and type names are views into `result`, and `steps` is the caller's,
// so both must live until the tail is written.
AcceptedTail accepted_tail(const CaseResult& result, std::string_view steps) {
  return {verdict_lines(result.verdict),
          result.verdict_id,
          result.outcome,
          result.form.value_or(Form::none),
          tail_side(result.local),
          tail_side(result.distant),
          result.iACS,
          result.oACS,
          result.cSCS,
          result.c_MACS,
          steps};
}

}  // namespace

// Bells are dropped wherever they stand, and only then is the end trimmed, so white space in front
// of a final bell goes too: "\a\aERROR \n\a" becomes "ERROR".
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

// Adds up the worst case of each string from its untrimmed size, so trimming verdicts or dropping
// bells can only make the object shorter. Any new string in the object must be counted here too,
// or the writers run past the buffer.
std::size_t case_json_bound(std::string_view text, const CaseResult& result,
                            const Suggestions* suggestions) {
  std::size_t bound = kFixedBound + json_string_bound(text.size()) +
                      json_string_bound(result.errors.size()) +
                      json_string_bound(result.verdict.size()) +
                      json_string_bound(result.local.type_name.size()) +
                      json_string_bound(result.distant.type_name.size());
  for (const std::string& step : result.explanation) {
    // The extra byte is the comma between two steps.
    bound += 1 + json_string_bound(step.size());
  }
  if (suggestions != nullptr) {
    bound +=
        kSuggestionBound + json_string_bound(suggestions->why_none_text.size());
    for (const Suggestion& suggestion : suggestions->list) {
      bound += kSuggestionBound + json_string_bound(suggestion.line.size()) +
               json_string_bound(suggestion.verdict.size()) +
               json_string_bound(suggestion.change.size());
    }
  }
  return bound;
}

namespace {

// The keys of a rejected line's tail. The message goes without its bells
// and the white space that ends it (plain_message), taken from `errors` as
// it lies.
char* put_rejected(char* to, std::string_view errors,
                   std::optional<Form> form) {
  to = put(to, R"(,"accepted":false,"error":)");
  // Bells and white space are trimmed in one loop because they can alternate at the end; this
  // gives the same end as plain_message, which removes the bells first.
  while (!errors.empty() &&
         (errors.back() == '\a' || is_white(errors.back()))) {
    errors.remove_suffix(1);
  }
  *to++ = '"';
  for (std::size_t bell = errors.find('\a'); bell != std::string_view::npos;
       bell = errors.find('\a')) {
    // The piece is written with its quotes and then moved one byte left over its opening quote:
    // "ab" takes four bytes, of which two stay. The ranges overlap, which std::copy allows because
    // the destination starts before the source.
    char* quoted = write_json_string(to, errors.substr(0, bell));
    // The string's own quotes are dropped: the pieces make one string.
    to = std::copy(to + 1, quoted - 1, to);
    errors.remove_prefix(bell + 1);
  }
  // The last piece keeps its closing quote, which ends the whole string. If nothing is left of the
  // message, this still completes an empty string.
  char* quoted = write_json_string(to, errors);
  to = std::copy(to + 1, quoted, to);
  to = put(to, R"(,"verdict":null,"verdict_name":null,"outcome":null)");
  to = put_form(to, form);
  return put(to, R"(,"local":null,"distant":null,"iACS":null,"oACS":null,)"
                 R"("cSCS":null,"c_MACS":null,"steps":null)");
}

}  // namespace

std::size_t rejected_tail_bound(std::string_view errors) {
  return kFixedBound + json_string_bound(errors.size());
}

char* write_rejected_tail(char* to, std::string_view errors,
                          std::optional<Form> form) {
  to = put_rejected(to, errors, form);
  *to++ = '}';
  return to;
}

char* write_case_head(char* to, std::string_view text, LineOrigin origin) {
  to = put(to, R"({"line":)");
  to = put_number(to, static_cast<long>(origin.line));
  to = put(to, R"(,"piece":)");
  to = put_number(to, static_cast<long>(origin.piece));
  to = put(to, R"(,"text":)");
  return write_json_string(to, text);
}

char* write_case_tail(char* to, const CaseResult& result,
                      const Suggestions* suggestions) {
  if (result.accepted) {
    // Held in a named local because the AcceptedTail only views it; it has to last until
    // put_accepted returns.
    std::string steps = joined_steps(result.explanation);
    to = put_accepted(to, accepted_tail(result, steps));
  } else {
    to = put_rejected(to, result.errors, result.form);
  }
  // A null pointer leaves both suggestion keys out altogether, unlike a refused request, which
  // writes them as null.
  if (suggestions != nullptr) to = put_suggestions(to, *suggestions);
  *to++ = '}';
  return to;
}

// A name passed as type_json is counted through type_name, so type_name must be filled even where
// put_side does not read it.
std::size_t accepted_tail_bound(const AcceptedTail& tail) {
  // A step's line of n bytes and its newline take at most 6 n + 3 bytes in
  // the object, its quotes and comma included.
  return kFixedBound + json_string_bound(tail.verdict.size()) +
         json_string_bound(tail.local.type_name.size()) +
         json_string_bound(tail.distant.type_name.size()) +
         json_string_bound(tail.steps.size());
}

char* write_accepted_tail(char* to, const AcceptedTail& tail) {
  to = put_accepted(to, tail);
  *to++ = '}';
  return to;
}

char* write_case_json(char* to, std::string_view text, const CaseResult& result,
                      LineOrigin origin, const Suggestions* suggestions) {
  return write_case_tail(write_case_head(to, text, origin), result,
                         suggestions);
}

std::string case_json(std::string_view text, const CaseResult& result,
                      LineOrigin origin, const Suggestions* suggestions) {
  // The string is made as long as the bound, written in place and then cut to the bytes used, so
  // the buffer never moves while `to` points into it.
  std::string json(case_json_bound(text, result, suggestions), '\0');
  char* end = write_case_json(json.data(), text, result, origin, suggestions);
  json.resize(static_cast<std::size_t>(end - json.data()));
  return json;
}

}  // namespace tfo
