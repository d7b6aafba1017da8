#ifndef TFO_CONFIG_PREFERRED_CONFIG_H
#define TFO_CONFIG_PREFERRED_CONFIG_H

#include <cstdint>
#include <string_view>

#include "config/codec_type.h"
#include "config/decision_context.h"

namespace tfo {

// Every type's preferred configurations are numbered from 0 and below this.
inline constexpr std::int32_t kPreferredNumbers = 16;

// Writes the ACS, SCS, MACS and OM that preferred configuration `number`
// stands for to the fields of `side`. Returns the side's message (for
// standard error) when the type admits no such number, else an empty view.
std::string_view expand_preferred_config(CodecType type, std::int32_t number,
                                         Side side, DecisionContext& context);

}  // namespace tfo

#endif
