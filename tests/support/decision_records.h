#ifndef TFO_TESTS_SUPPORT_DECISION_RECORDS_H
#define TFO_TESTS_SUPPORT_DECISION_RECORDS_H

// Decision records written side by side, as tables of cases want them.

#include <cstdint>

#include "config/decision_context.h"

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

}  // namespace tfo::testing

#endif
