#ifndef TFO_API_NO_SUGGESTIONS_H
#define TFO_API_NO_SUGGESTIONS_H

#include <cstdint>

#include "tfo/tfo.h"

namespace tfo {

// Sets why the accepted case `start` gets no suggestions: `why`, and its
// words from the case's sides and outcome and, where a search found
// nothing, what it changed and how many candidates it `tried`.
void say_why_none(Suggestions& suggestions, NoSuggestionReason why,
                  const CaseResult& start, std::uint32_t tried = 0);

}  // namespace tfo

#endif
