#ifndef TFO_CONFIG_EXPLICIT_SIDE_H
#define TFO_CONFIG_EXPLICIT_SIDE_H

#include <cstdint>
#include <string_view>

#include "config/codec_type.h"
#include "config/decision_context.h"

namespace tfo {

// A side as written out on the line: type, ACS and SCS texts, MACS, OM.
struct ExplicitSide {
  CodecType type;
  std::string_view acs_text;
  std::string_view scs_text;
  std::int32_t macs;
  char om;
};

// Validates an explicitly given AMR side and writes its ACS, SCS, MACS and OM
// to the fields of `side`. A GSM side is not examined here: its values are
// set by complete_gsm_sides. Returns the message of the first failing check
// (for standard error), or an empty view when the side passes.
std::string_view check_explicit_side(Side side, const ExplicitSide& given,
                                     DecisionContext& context);

// Gives each GSM side the empty sets, MACS 1 and OM n.
void complete_gsm_sides(DecisionContext& context);

}  // namespace tfo

#endif
