#ifndef TFO_API_CHANGE_TEXT_H
#define TFO_API_CHANGE_TEXT_H

#include <string>
#include <string_view>

#include "tfo/tfo.h"

namespace tfo {

// What turns one case into another: in words, parts joined by ", "
// ("distant: 3 → 10", "local ACS: + 7.40 − 12.2, local OM: n → y"), and how
// much (1 for a number or the OM flag, 1 for each mode added or removed).
struct Change {
  std::string text;
  int count = 0;
};

// Adds to `change` what turns `before` into `after` on the side named
// `side` ("local" or "distant"): a side given by number changes its number,
// an explicit side its ACS and its OM flag. Nothing when they are alike.
void describe_side_change(std::string_view side, const SideConfig& before,
                          const SideConfig& after, Change& change);

// Adds to `change` what turns `before` into `after`, of another codec type,
// on the side named `side`: "local type: UMTS_AMR → UMTS_AMR_2, number 3"
// (the number carried over), "..., number 3 → 0", "..., sets → number 0"
// (a number in place of explicit sets), nothing more for explicit sets carried
// over, "..., the sets of preferred configuration 1" for the sets of
// `after.number` written out in place of the side's own. The type counts 1, a
// configuration not carried over 1 more.
void describe_type_change(std::string_view side, const SideConfig& before,
                          const SideConfig& after, Change& change);

}  // namespace tfo

#endif
