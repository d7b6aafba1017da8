#ifndef TFO_WASM_SUGGESTION_RECORD_H
#define TFO_WASM_SUGGESTION_RECORD_H

// The engine's suggestions for one case as records in its memory, and the
// layouts the host reads them by.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tfo/tfo.h"
#include "wasm/record_layout.h"

namespace tfo {

struct SuggestionRecord {
  Text line;
  Text verdict;
  Text verdictName;
  Text outcome;
  Text change;
  std::int32_t changes;
};

struct SuggestionsRecord {
  std::int32_t accepted;
  Text errors;
  List list;     // of SuggestionRecord, best first
  Text whyNone;  // why the list is empty, in words; "" where it is not
};

extern const RecordLayout kSuggestionLayout;
extern const RecordLayout kSuggestionsLayout;

// The suggestions and their records, whose texts point into them.
struct SuggestionsAnswer {
  Suggestions result;
  std::vector<SuggestionRecord> list;
  SuggestionsRecord record;
};

// The suggestions for `line`, at most `limit`, into `answer`.
void suggest_into(SuggestionsAnswer& answer, std::string_view line,
                  std::size_t limit);

}  // namespace tfo

#endif
