#ifndef TFO_WASM_CATALOGUE_H
#define TFO_WASM_CATALOGUE_H

#include <string>

namespace tfo {

// What a page needs to offer every configuration the tool takes, as one JSON
// object read from the tool's own tables and checks:
//   {"types": [{"type", "name", "family" ("amr", "wideband" or "gsm"),
//               "explicit", "inputNames" (every name a line may give it
//               by), "maxMACS", "forbiddenModes" (a mode set that an
//               explicit side's sets must not meet),
//               "preferred": [{"number", "ACS", "SCS", "MACS", "OM"}]}],
//    "amrModes": [...], "widebandModes": [...]}
// Types in their numbering, "preferred" every number the type accepts, mode
// names lowest mode first.
std::string catalogue_json();

}  // namespace tfo

#endif
