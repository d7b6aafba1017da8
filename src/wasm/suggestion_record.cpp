/*
 * Describes the suggestion records to the host and fills them from the result of suggest.
 * suggest_into keeps that result in the answer, builds one record for each suggestion and then the
 * outer record over them. The records hold pointers, not copies, so the answer must stay in place
 * and unchanged while the host reads it.
 */
#include "wasm/suggestion_record.h"

#include <array>

namespace tfo {

using enum LayoutKind;

constexpr std::array kSuggestionFields = {
    Field{"line", text, offsetof(SuggestionRecord, line)},
    Field{"verdict", text, offsetof(SuggestionRecord, verdict)},
    Field{"verdictName", text, offsetof(SuggestionRecord, verdictName)},
    Field{"outcome", text, offsetof(SuggestionRecord, outcome)},
    Field{"change", text, offsetof(SuggestionRecord, change)},
    Field{"changes", integer, offsetof(SuggestionRecord, changes)},
};

constexpr RecordLayout kSuggestionLayout =
    layout_of<SuggestionRecord>("suggestion", kSuggestionFields);

constexpr std::array kSuggestionsFields = {
    Field{"accepted", flag, offsetof(SuggestionsRecord, accepted)},
    Field{"errors", text, offsetof(SuggestionsRecord, errors)},
    Field{"list", records, offsetof(SuggestionsRecord, list),
          &kSuggestionLayout},
    Field{"whyNone", text, offsetof(SuggestionsRecord, whyNone)},
};

constexpr RecordLayout kSuggestionsLayout =
    layout_of<SuggestionsRecord>("suggestions", kSuggestionsFields);

static_assert(tiles(kSuggestionLayout));
static_assert(tiles(kSuggestionsLayout));

void suggest_into(SuggestionsAnswer& answer, std::string_view line,
                  std::size_t limit) {
  answer.result = suggest(line, limit);
  const Suggestions& s = answer.result;
  // Drops the records of an earlier call, whose texts pointed into the result just replaced.
  answer.list.clear();
  for (const Suggestion& one : s.list) {
    answer.list.push_back({text_of(one.line), text_of(one.verdict),
                           text_of(verdict_name(one.verdict_id)),
                           text_of(outcome_name(one.outcome)),
                           text_of(one.change), one.changes});
  }
  // Built after the loop, since push_back may move the list's storage and leave a data pointer
  // taken earlier dangling.
  answer.record = {s.accepted ? 1 : 0,
                   text_of(s.errors),
                   {answer.list.data(), answer.list.size()},
                   text_of(s.why_none_text)};
}

}  // namespace tfo
