#ifndef TFO_DECISION_MODE_SELECTION_H
#define TFO_DECISION_MODE_SELECTION_H

#include <array>
#include <cstdint>
#include <span>

#include "config/mode_set.h"
#include "decision/decision_steps.h"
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

// A rule of the selection that drops a mode from the candidate set: it
// drops `drop` when the candidate set holds a mode of `beside`, every mode
// of `also` and no mode of `without`. Each rule drops a mode of its own.
struct DropRule {
  ModeSet drop;
  ModeSet beside;
  ModeSet also = 0;
  ModeSet without = 0;
};

constexpr bool applies(const DropRule& rule, ModeSet candidate) {
  return (candidate & rule.beside) != 0 &&
         (candidate & rule.also) == rule.also &&
         (candidate & rule.without) == 0;
}

// The drop rules of the general block, in the order they are tried; the
// two-mode block without an HR_AMR side begins with the first.
inline constexpr std::array<DropRule, 6> kDropRules = {{
    {.drop = kMode12_2, .beside = kMode10_2},
    {.drop = kMode5_15, .beside = kMode4_75},
    {.drop = kMode5_90, .beside = kMode5_15},
    {.drop = kMode6_70, .beside = kMode5_90, .without = kMode4_75},
    {.drop = kMode7_95, .beside = kMode10_2 | kMode12_2, .also = kMode7_40},
    {.drop = kMode7_40, .beside = kMode7_95},
}};

// The modes the general block takes by name once it has taken the lowest and
// the highest mode left, in this order.
inline constexpr std::array<ModeSet, 2> kNamedModes = {kMode6_70, kMode5_90};

// The orders in which one mode is chosen: without an HR_AMR side (also the
// preference list of UMTS_AMR against UMTS_AMR_2), and with one.
inline constexpr std::array<ModeSet, 8> kNoHrSingleModeOrder = {
    kMode6_70, kMode7_40, kMode5_90, kMode5_15,
    kMode4_75, kMode7_95, kMode10_2, kMode12_2,
};
inline constexpr std::array<ModeSet, 6> kHrSingleModeOrder = {
    kMode5_90, kMode5_15, kMode4_75, kMode6_70, kMode7_40, kMode7_95,
};

// What a selection did, where the caller asks for it: the modes its rules
// dropped, the modes it took one at a time and how, and the modes it added
// at the end because they fit.
struct SelectionTrace {
  ModeSet dropped = 0;
  std::array<ModeSet, 8> taken{};
  std::array<Taking, 8> taken_by{};
  std::size_t taken_count = 0;
  ModeSet rest = 0;
};

// The optimised ACS for two sides that may both modify, chosen from cSCS with
// at most c_MACS modes: for pairs without an HR_AMR side, and for pairs with
// one.
// Each fills `trace` when given.
ModeSet calc_OACS_case3_noHR(ModeSet cSCS, std::int32_t c_MACS, Output& output,
                             SelectionTrace* trace = nullptr);
ModeSet calc_OACS_case3_HR(ModeSet cSCS, std::int32_t c_MACS, Output& output,
                           SelectionTrace* trace = nullptr);

// Picks the variant by `no_HR_AMR` (1: no HR_AMR side, 0: one). Any other
// value is an internal fault that ends the process.
ModeSet calc_OACS_case3(ModeSet cSCS, std::int32_t c_MACS, int no_HR_AMR,
                        Output& output, SelectionTrace* trace = nullptr);

}  // namespace tfo

#endif
