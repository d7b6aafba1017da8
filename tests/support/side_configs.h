#ifndef TFO_TESTS_SUPPORT_SIDE_CONFIGS_H
#define TFO_TESTS_SUPPORT_SIDE_CONFIGS_H

// Sides of the public SideConfig as a line gives them: by preferred
// configuration number, or explicitly.

#include <cstdint>
#include <string>

#include "tfo/tfo.h"

namespace tfo::testing {

inline SideConfig by_number(Codec type, std::string name, int number) {
  SideConfig side;
  side.type = type;
  side.type_name = std::move(name);
  side.given = Given::number;
  side.number = number;
  return side;
}

inline SideConfig explicit_side(Codec type, std::string name, std::uint8_t ACS,
                                std::uint8_t SCS, int MACS, bool OM) {
  SideConfig side;
  side.type = type;
  side.type_name = std::move(name);
  side.ACS = ACS;
  side.SCS = SCS;
  side.MACS = MACS;
  side.OM = OM;
  side.given = Given::explicit_sets;
  return side;
}

}  // namespace tfo::testing

#endif
