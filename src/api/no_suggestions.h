#ifndef TFO_API_NO_SUGGESTIONS_H
#define TFO_API_NO_SUGGESTIONS_H

#include <cstdint>

#include "tfo/tfo.h"

namespace tfo {

// How many candidates a search decided: of the case's own two codec types,
// and with another codec type for one side.
struct SearchCounts {
  std::uint32_t same_types = 0;
  std::uint32_t other_types = 0;
};

// Sets why the accepted case `start` gets no suggestions: `why`, and its
// words from the case's sides and outcome and, for best_reachable, from the
// candidates counted.
void say_why_none(Suggestions& suggestions, NoSuggestionReason why,
                  const CaseResult& start, SearchCounts counts = {});

}  // namespace tfo

#endif
