#ifndef TFO_DECISION_OPTIMISED_ACS_H
#define TFO_DECISION_OPTIMISED_ACS_H

#include "config/decision_context.h"
#include "decision/decision_steps.h"
#include "io/output.h"

namespace tfo {

// Each records its steps in `steps` when given.

// oACS when neither side may modify.
void calc_OACS_case1(DecisionContext& context, DecisionSteps* steps = nullptr);

// oACS when exactly one side may modify and adapts to the other. Any other
// combination of OM flags is an internal fault that ends the process.
void calc_OACS_case2(DecisionContext& context, Output& output,
                     DecisionSteps* steps = nullptr);

// Sets oACS of a narrow-band pair for its combination of OM flags. Needs
// cSCS and c_MACS from calc_common_sets.
void calc_OACS(DecisionContext& context, Output& output,
               DecisionSteps* steps = nullptr);

}  // namespace tfo

#endif
