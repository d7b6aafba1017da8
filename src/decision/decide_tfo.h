#ifndef TFO_DECISION_DECIDE_TFO_H
#define TFO_DECISION_DECIDE_TFO_H

#include "config/decision_context.h"
#include "decision/decision_steps.h"
#include "decision/verdict.h"
#include "io/output.h"

namespace tfo {

// Decides TFO for the case in `context`: prints the verdict on standard
// output (continuing the line that begins with "==> "), leaves iACS, cSCS
// and oACS in the record for the report and returns the verdict. With
// `steps`, also records there the steps it took, the verdict last.
Verdict decide_TFO(DecisionContext& context, Output& output,
                   DecisionSteps* steps = nullptr);

}  // namespace tfo

#endif
