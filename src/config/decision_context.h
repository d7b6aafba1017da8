#ifndef TFO_CONFIG_DECISION_CONTEXT_H
#define TFO_CONFIG_DECISION_CONTEXT_H

#include <cstdint>

#include "config/codec_type.h"
#include "config/mode_set.h"

namespace tfo {

// One case: the configuration of the local (l_) and the distant (d_) side,
// and the sets the decision derives from them.
struct DecisionContext {
  CodecType l_Type = HR_AMR;
  ModeSet l_ACS = 0;
  ModeSet l_SCS = 0;
  std::int32_t l_MACS = 0;
  std::int32_t l_OM = 0;  // 1: the local side may modify its configuration
  CodecType d_Type = HR_AMR;
  ModeSet d_ACS = 0;
  ModeSet d_SCS = 0;
  std::int32_t d_MACS = 0;
  std::int32_t d_OM = 0;    // 1: the distant side may modify its configuration
  ModeSet oACS = 0;         // optimised ACS proposed by the decision
  ModeSet cSCS = 0;         // common supported codec set
  ModeSet iACS = 0;         // immediate common ACS
  std::int32_t c_MACS = 0;  // common maximum number of modes
};

// Which side of the call a configuration belongs to.
enum class Side { local, distant };

// The configuration fields of one side of `context`.
struct SideFields {
  CodecType& type;
  ModeSet& ACS;
  ModeSet& SCS;
  std::int32_t& MACS;
  std::int32_t& OM;
};

constexpr SideFields side_fields(DecisionContext& context, Side side) {
  if (side == Side::local) {
    return {context.l_Type, context.l_ACS, context.l_SCS, context.l_MACS,
            context.l_OM};
  }
  return {context.d_Type, context.d_ACS, context.d_SCS, context.d_MACS,
          context.d_OM};
}

}  // namespace tfo

#endif
