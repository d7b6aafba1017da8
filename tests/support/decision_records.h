#ifndef TFO_TESTS_SUPPORT_DECISION_RECORDS_H
#define TFO_TESTS_SUPPORT_DECISION_RECORDS_H

// Decision records written side by side, as tables of cases want them.

#include <cstdint>

#include "config/decision_context.h"
#include "config/preferred_config.h"
#include "io/output.h"

namespace tfo::testing {

// One side of a case: type, ACS, SCS, MACS, OM.
struct SideConfig {
  CodecType type;
  ModeSet acs, scs;
  std::int32_t macs, om;
};

// A record holding the two sides, with empty derived sets.
inline DecisionContext record_of(const SideConfig& l, const SideConfig& d) {
  DecisionContext context;
  context.l_Type = l.type;
  context.l_ACS = l.acs;
  context.l_SCS = l.scs;
  context.l_MACS = l.macs;
  context.l_OM = l.om;
  context.d_Type = d.type;
  context.d_ACS = d.acs;
  context.d_SCS = d.scs;
  context.d_MACS = d.macs;
  context.d_OM = d.om;
  return context;
}

// Both sides of `context` of `type`, on its preferred configuration
// `number`. False where the type has no such number.
inline bool both_sides_preferred(CodecType type, std::int32_t number,
                                 DecisionContext& context) {
  context.l_Type = type;
  context.d_Type = type;
  return expand_preferred_config(type, number, Side::local, context).empty() &&
         expand_preferred_config(type, number, Side::distant, context).empty();
}

}  // namespace tfo::testing

#endif
