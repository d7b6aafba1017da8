#include "decision/common_sets.h"

namespace tfo {

int is_lower_part(ModeSet a, ModeSet b) {
  if (a == 0) return 0;
  ModeSet top = highest_mode(a);
  // The top mode and every mode below it.
  auto at_or_below_top = static_cast<ModeSet>(top | (top - 1));
  return a == (b & at_or_below_top) ? 1 : 0;
}

namespace {

bool usable(ModeSet candidate, int local_may_modify, int distant_may_modify,
            ModeSet l_ACS, ModeSet d_ACS, std::int32_t maximum) {
  return (local_may_modify != 0 || is_lower_part(candidate, l_ACS) == 1) &&
         (distant_may_modify != 0 || is_lower_part(candidate, d_ACS) == 1) &&
         count_modes(candidate) <= maximum;
}

}  // namespace

ModeSet trim_from_top(ModeSet candidate, int local_may_modify,
                      int distant_may_modify, ModeSet l_ACS, ModeSet d_ACS,
                      std::int32_t maximum) {
  for (unsigned mode = 0x80; mode != 0; mode >>= 1) {
    if (usable(candidate, local_may_modify, distant_may_modify, l_ACS, d_ACS,
               maximum)) {
      return candidate;
    }
    candidate = static_cast<ModeSet>(candidate & ~mode);
  }
  return candidate;
}

void calc_common_sets(DecisionContext& context) {
  context.cSCS = context.l_SCS & context.d_SCS;
  context.c_MACS =
      context.l_MACS < context.d_MACS ? context.l_MACS : context.d_MACS;
  context.iACS = trim_from_top(context.l_ACS & context.d_ACS, 0, 0,
                               context.l_ACS, context.d_ACS, context.c_MACS);
}

}  // namespace tfo
