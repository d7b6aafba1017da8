#ifndef TFO_REPORT_EXPLANATION_H
#define TFO_REPORT_EXPLANATION_H

#include <string>
#include <vector>

#include "decision/decision_steps.h"

namespace tfo {

// The steps of one decision in words, one line for each step in the order
// taken, every set named by its modes, highest first, and every check by
// its result. The last line names the verdict.
std::vector<std::string> explain_steps(const DecisionSteps& steps);

// The same lines appended to `text`, each ended by a newline (no step's
// words hold one).
void append_explanation(std::string& text, const DecisionSteps& steps);

}  // namespace tfo

#endif
