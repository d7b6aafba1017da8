/*
 * Computes oACS, and the way it does so depends on which sides may modify. calc_OACS reads the two
 * OM flags and hands the context to one of three computations, which write their result into
 * context.oACS. With no or one modifying side, a candidate is formed by intersecting two sets,
 * kept if it passes its checks, and otherwise cut by trim_from_top. With two modifying sides the
 * mode selection chooses from cSCS. The optional steps only record what happened and do not
 * influence the result.
 */
#include "decision/optimised_acs.h"

#include "decision/acs_checks.h"
#include "decision/common_sets.h"
#include "decision/mode_selection.h"

namespace tfo {
namespace {

void trim_to_oACS(DecisionContext& context, ModeSet candidate,
                  DecisionSteps* steps) {
  context.oACS = trim_from_top(candidate, context.l_OM, context.d_OM,
                               context.l_ACS, context.d_ACS, context.c_MACS);
  // Recorded after the assignment, because the step stores the new oACS beside the candidate it
  // came from.
  record(steps, {.kind = StepKind::trimmed,
                 .set = context.oACS,
                 .first = candidate,
                 .count = context.c_MACS});
}

// oACS when both sides may modify: the selection from cSCS, traced only
// where the steps are asked for.
void select_for_both(DecisionContext& context, Output& output,
                     DecisionSteps* steps) {
  int no_hr = no_HR_AMR(context);
  // Without steps no trace is built, and the selection skips its bookkeeping.
  if (steps == nullptr) {
    context.oACS = calc_OACS_case3(context.cSCS, context.c_MACS, no_hr, output);
    return;
  }
  SelectionTrace trace;
  context.oACS =
      calc_OACS_case3(context.cSCS, context.c_MACS, no_hr, output, &trace);
  // `steps` is known to be non-null here, so add_step is called directly. `holds` is true for a
  // pair with an HR_AMR side, and `second` carries the modes added at the end because they fit.
  add_step(*steps, {.kind = StepKind::selection,
                    .set = context.oACS,
                    .first = context.cSCS,
                    .second = trace.rest,
                    .count = context.c_MACS,
                    .holds = no_hr == 0,
                    .dropped = trace.dropped,
                    .taken = trace.taken,
                    .taken_by = trace.taken_by});
}

}  // namespace

void calc_OACS_case1(DecisionContext& context, DecisionSteps* steps) {
  auto candidate = static_cast<ModeSet>(context.l_ACS & context.d_ACS);
  // The candidate must pass for both ACS. 0x95 and 0x85 share 0x85, which skips 0x10 of the first,
  // so it is trimmed; 0x95 and 0x15 share 0x15, which is kept.
  bool lower_part = is_lower_part(candidate, context.l_ACS) == 1 &&
                    is_lower_part(candidate, context.d_ACS) == 1;
  record(steps, {.kind = StepKind::unchanged_common_modes,
                 .set = candidate,
                 .holds = lower_part});
  if (lower_part) {
    context.oACS = candidate;
    return;
  }
  trim_to_oACS(context, candidate, steps);
}

void calc_OACS_case2(DecisionContext& context, Output& output,
                     DecisionSteps* steps) {
  ModeSet fixed_acs = 0;
  ModeSet offered = 0;
  Adaptation adapting = Adaptation::local;
  // The flags must be exactly 1 and 0 here; other values go to the error branch. The fixed side
  // contributes its ACS and the adapting side its SCS.
  if (context.l_OM == 1 && context.d_OM == 0) {
    fixed_acs = context.d_ACS;
    offered = context.l_SCS;
  } else if (context.l_OM == 0 && context.d_OM == 1) {
    fixed_acs = context.l_ACS;
    offered = context.d_SCS;
    adapting = Adaptation::distant;
  } else {
    write_err(output, "ERROR in calc_OACS_case2()\n");
    exit_after_flush(output, 0);
  }
  auto candidate = static_cast<ModeSet>(fixed_acs & offered);
  // Both conditions are needed: 0x95 offered in full is a lower part of itself, yet its four modes
  // exceed a c_MACS of 2 and it is trimmed.
  bool usable = is_lower_part(candidate, fixed_acs) == 1 &&
                count_modes(candidate) <= context.c_MACS;
  record(steps, {.kind = StepKind::adapting_candidate,
                 .choice = choice_of(adapting),
                 .set = candidate,
                 .first = fixed_acs,
                 .second = offered,
                 .count = context.c_MACS,
                 .holds = usable});
  if (usable) {
    context.oACS = candidate;
    return;
  }
  trim_to_oACS(context, candidate, steps);
}

void calc_OACS(DecisionContext& context, Output& output, DecisionSteps* steps) {
  // The flags are tested against zero, so 2 and -1 together count as two modifying sides.
  if (context.l_OM == 0 && context.d_OM == 0) {
    calc_OACS_case1(context, steps);
  } else if (context.l_OM != 0 && context.d_OM != 0) {
    select_for_both(context, output, steps);
  } else {
    calc_OACS_case2(context, output, steps);
  }
}

}  // namespace tfo
