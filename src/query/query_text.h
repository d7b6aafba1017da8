#ifndef TFO_QUERY_QUERY_TEXT_H
#define TFO_QUERY_QUERY_TEXT_H

#include <string>
#include <string_view>

#include "tfo/tfo.h"

namespace tfo {

// What `tfo-query explain` prints for an accepted line: the line, the
// verdict and its outcome, the steps of the decision numbered in their
// order, and the console's table where the verdict has one.
std::string explain_text(std::string_view line, const CaseResult& result);

// What `tfo-query suggest` prints for an accepted line: one suggestion a
// line, best first, with its rank, line, outcome and change; or one line
// saying why there is none ("No suggestions: " and the reason's words).
std::string suggestions_text(const Suggestions& suggestions);

}  // namespace tfo

#endif
