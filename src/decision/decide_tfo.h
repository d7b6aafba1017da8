#ifndef TFO_DECISION_DECIDE_TFO_H
#define TFO_DECISION_DECIDE_TFO_H

#include "config/decision_context.h"
#include "io/output.h"

namespace tfo {

// Decides TFO for the case in `context`: prints the verdict on standard
// output (continuing the line that begins with "==> ") and leaves iACS, cSCS
// and oACS in the record for the report.
void decide_TFO(DecisionContext& context, Output& output);

}  // namespace tfo

#endif
