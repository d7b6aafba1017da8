#ifndef TFO_API_SIDE_VARIANTS_H
#define TFO_API_SIDE_VARIANTS_H

#include <vector>

#include "tfo/tfo.h"

namespace tfo {

// The configurations that may stand for `side` on its line instead, of the
// same codec type and given the same way, in the order they are tried:
// - given by number: every other preferred configuration number, 0 to 15
//   (the type admits only some of them; the console rejects the rest), its
//   sets left as they were for the decision to fill in;
// - explicit: every other ACS within its SCS that its MACS allows, lowest
//   set first, with its OM flag as it is, then each ACS again with the flag
//   toggled.
// None for a GSM side, which has one configuration whatever the line says.
std::vector<SideConfig> side_variants(const SideConfig& side);

}  // namespace tfo

#endif
