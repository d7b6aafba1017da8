#ifndef TFO_DECISION_COMMON_SETS_H
#define TFO_DECISION_COMMON_SETS_H

#include <cstdint>

#include "config/decision_context.h"
#include "config/mode_set.h"

namespace tfo {

// 1 when `a` is not empty and is exactly the part of `b` from a's highest
// mode downwards; `b` may hold further modes only above that mode.
int is_lower_part(ModeSet a, ModeSet b);

// Removes modes from the top of `candidate` (12.2 first) until it is usable:
// a lower part of each ACS whose side may not modify, with at most `maximum`
// modes. Gives the empty set when no such part exists.
ModeSet trim_from_top(ModeSet candidate, int local_may_modify,
                      int distant_may_modify, ModeSet l_ACS, ModeSet d_ACS,
                      std::int32_t maximum);

// Sets cSCS, c_MACS and iACS, the common modes on which TFO can start at
// once, of a narrow-band pair.
void calc_common_sets(DecisionContext& context);

}  // namespace tfo

#endif
