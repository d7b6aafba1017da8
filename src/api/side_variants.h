#ifndef TFO_API_SIDE_VARIANTS_H
#define TFO_API_SIDE_VARIANTS_H

#include <cstdint>
#include <vector>

#include "api/change_text.h"
#include "config/codec_type.h"
#include "config/decision_context.h"
#include "config/mode_set.h"
#include "tfo/tfo.h"

namespace tfo {

// One side as the decision takes it: the fields the console's line parser
// fills in for it.
struct SideRecord {
  CodecType type = HR_AMR;
  ModeSet ACS = 0;
  ModeSet SCS = 0;
  std::int32_t MACS = 0;
  std::int32_t OM = 0;
};

// A configuration tried for one side: as the line writes it, as the
// decision takes it, and what turns the case's own side into it ("" and 0
// for the side as it is).
struct SideVariant {
  SideConfig config;
  SideRecord record;
  Change change;
};

// Takes `config` for the `which` side as the console's parser takes it,
// through the same checks: a preferred configuration number expanded by its
// type, an explicit side checked and a GSM side given its empty sets.
// Returns false where the console rejects it.
bool take_side(const SideConfig& config, Side which, SideRecord& record);

// Puts `record` into the `which` side's fields of `context`, as the parser
// would have filled them.
void put_side(DecisionContext& context, Side which, const SideRecord& record);

// The case's own side as a variant that changes nothing.
SideVariant own_side(const SideConfig& side, Side which);

// The configurations that may stand for `side` on its line instead, of the
// same codec type and given the same way, that the console takes, in the
// order they are tried:
// - given by number: every other preferred configuration number, 0 to 15,
//   that the type admits;
// - explicit: every other ACS within its SCS that its MACS allows, lowest
//   set first, with its OM flag as it is, then each ACS again with the flag
//   toggled.
// None for a GSM side, which has one configuration whatever the line says.
std::vector<SideVariant> side_variants(const SideConfig& side, Side which);

// The printed name of `side` ("local" or "distant").
std::string_view side_name(Side which);

}  // namespace tfo

#endif
