#ifndef TFO_DECISION_MODE_SELECTION_H
#define TFO_DECISION_MODE_SELECTION_H

#include <cstdint>

#include "config/mode_set.h"
#include "io/output.h"

namespace tfo {

// Elementary operations of the selection on the candidate set (what may
// still be chosen) and the result set (what has been chosen).

// Moves `mode` from the candidate to the result set if the candidate holds
// it.
void move_mode(ModeSet mode, ModeSet& candidate, ModeSet& result);
// Removes `mode` from the candidate set.
void drop_mode(ModeSet mode, ModeSet& candidate);
void move_lowest_mode(ModeSet& candidate, ModeSet& result);
void move_highest_mode(ModeSet& candidate, ModeSet& result);
// 1 when the result is full or result and candidate together fit into
// c_MACS modes.
int selection_done(ModeSet candidate, ModeSet result, std::int32_t c_MACS);

// The optimised ACS for two sides that may both modify, chosen from cSCS with
// at most c_MACS modes: for pairs without an HR_AMR side, and for pairs with
// one.
ModeSet calc_OACS_case3_noHR(ModeSet cSCS, std::int32_t c_MACS, Output& output);
ModeSet calc_OACS_case3_HR(ModeSet cSCS, std::int32_t c_MACS, Output& output);

// Picks the variant by `no_HR_AMR` (1: no HR_AMR side, 0: one). Any other
// value is an internal fault that ends the process.
ModeSet calc_OACS_case3(ModeSet cSCS, std::int32_t c_MACS, int no_HR_AMR,
                        Output& output);

}  // namespace tfo

#endif
