#ifndef TFO_TESTS_SUPPORT_SIDE_FIELDS_H
#define TFO_TESTS_SUPPORT_SIDE_FIELDS_H

// The four configuration fields of one side of a DecisionContext as one
// comparable and printable value, and a record whose fields all hold values
// that no configuration has, so that every write to it shows.

#include <cstdint>
#include <ostream>

#include "config/decision_context.h"

namespace tfo::testing {

struct SideFields {
  ModeSet acs;
  ModeSet scs;
  std::int32_t macs;
  std::int32_t om;
  bool operator==(const SideFields&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SideFields& f) {
  return os << "{ACS " << int{f.acs} << ", SCS " << int{f.scs} << ", MACS "
            << f.macs << ", OM " << f.om << "}";
}

inline SideFields side_fields(const DecisionContext& context, Side side) {
  if (side == Side::local) {
    return {context.l_ACS, context.l_SCS, context.l_MACS, context.l_OM};
  }
  return {context.d_ACS, context.d_SCS, context.d_MACS, context.d_OM};
}

inline constexpr SideFields kMarkedSide = {0xEE, 0xEE, 77, 55};

inline DecisionContext marked_context() {
  DecisionContext context;
  context.l_Type = context.d_Type = OHR_AMR_WB;
  context.l_ACS = context.d_ACS = kMarkedSide.acs;
  context.l_SCS = context.d_SCS = kMarkedSide.scs;
  context.l_MACS = context.d_MACS = kMarkedSide.macs;
  context.l_OM = context.d_OM = kMarkedSide.om;
  context.oACS = 0x11;
  context.cSCS = 0x22;
  context.iACS = 0x33;
  context.c_MACS = 66;
  return context;
}

}  // namespace tfo::testing

#endif
