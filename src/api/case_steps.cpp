/*
 * Copies each recorded step into the result in the order taken, and has the explanation worded
 * from the same record, so the two share one source.
 */
#include "api/case_steps.h"

#include "report/explanation.h"

namespace tfo {

void fill_steps(CaseResult& result, const DecisionSteps& steps) {
  result.steps.reserve(steps.count);
  for (std::size_t i = 0; i < steps.count; ++i) {
    const DecisionStep& step = steps.steps.at(i);
    // The values are matched by position, so they must follow the order of Step's fields.
    result.steps.push_back(
        Step{step.kind, step.choice, step.set, step.first, step.second,
             step.count, step.holds, step.checks, step.decides, step.lowest,
             step.lowest_limit, step.highest, step.highest_limit, step.replaced,
             step.dropped, step.taken});
  }
  result.explanation = explain_steps(steps);
}

}  // namespace tfo
