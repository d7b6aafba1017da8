#ifndef TFO_API_CASE_STEPS_H
#define TFO_API_CASE_STEPS_H

#include "decision/decision_steps.h"
#include "tfo/tfo.h"

namespace tfo {

// Fills `steps` and `explanation` of the result from the recorded steps.
void fill_steps(CaseResult& result, const DecisionSteps& steps);

}  // namespace tfo

#endif
