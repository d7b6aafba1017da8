#include "decision/optimised_acs.h"

#include "decision/acs_checks.h"
#include "decision/common_sets.h"
#include "decision/mode_selection.h"

namespace tfo {

void calc_OACS_case1(DecisionContext& context) {
  auto candidate = static_cast<ModeSet>(context.l_ACS & context.d_ACS);
  if (is_lower_part(candidate, context.l_ACS) == 1 &&
      is_lower_part(candidate, context.d_ACS) == 1) {
    context.oACS = candidate;
    return;
  }
  context.oACS = trim_from_top(candidate, context.l_OM, context.d_OM,
                               context.l_ACS, context.d_ACS, context.c_MACS);
}

void calc_OACS_case2(DecisionContext& context, Output& output) {
  ModeSet fixed_acs = 0;
  ModeSet offered = 0;
  if (context.l_OM == 1 && context.d_OM == 0) {
    fixed_acs = context.d_ACS;
    offered = context.l_SCS;
  } else if (context.l_OM == 0 && context.d_OM == 1) {
    fixed_acs = context.l_ACS;
    offered = context.d_SCS;
  } else {
    write_err(output, "ERROR in calc_OACS_case2()\n");
    exit_after_flush(output, 0);
  }
  auto candidate = static_cast<ModeSet>(fixed_acs & offered);
  if (is_lower_part(candidate, fixed_acs) == 1 &&
      count_modes(candidate) <= context.c_MACS) {
    context.oACS = candidate;
    return;
  }
  context.oACS = trim_from_top(candidate, context.l_OM, context.d_OM,
                               context.l_ACS, context.d_ACS, context.c_MACS);
}

void calc_OACS(DecisionContext& context, Output& output) {
  if (context.l_OM == 0 && context.d_OM == 0) {
    calc_OACS_case1(context);
  } else if (context.l_OM != 0 && context.d_OM != 0) {
    context.oACS = calc_OACS_case3(context.cSCS, context.c_MACS,
                                   no_HR_AMR(context), output);
  } else {
    calc_OACS_case2(context, output);
  }
}

}  // namespace tfo
