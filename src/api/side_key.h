#ifndef TFO_API_SIDE_KEY_H
#define TFO_API_SIDE_KEY_H

#include <cstdint>

#include "config/decision_context.h"
#include "tfo/tfo.h"

namespace tfo {

// A side configuration of one side of a line as one number: equal for two
// configurations exactly where they are the same side, codec type and
// configuration as read (the same preferred configuration number, or the
// same explicit ACS, SCS, MACS and OM), however the line spelt them.
constexpr std::uint64_t side_key(Side which, const SideConfig& config) {
  std::uint64_t key = which == Side::local ? 0 : 1;
  key = key << 4 | static_cast<std::uint64_t>(config.type);
  if (config.given == Given::number) {
    return (key << 1) << 25 | static_cast<std::uint8_t>(config.number);
  }
  key = key << 1 | 1;
  key = key << 8 | config.ACS;
  key = key << 8 | config.SCS;
  key = key << 8 | static_cast<std::uint8_t>(config.MACS);
  return key << 1 | (config.OM ? 1 : 0);
}

}  // namespace tfo

#endif
