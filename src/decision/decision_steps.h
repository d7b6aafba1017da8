#ifndef TFO_DECISION_DECISION_STEPS_H
#define TFO_DECISION_DECISION_STEPS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/mode_set.h"

namespace tfo {

// The branch the decision takes for a pair of codec types.
enum class TypePairBranch : std::uint8_t {
  fixed_wideband,     // WF: both AMR-WB, one of them cannot adapt
  adaptive_wideband,  // WA: OFR_AMR_WB or UMTS_AMR_WB on both sides
  narrow_band,        // NB
  single_mode,        // SM: UMTS_AMR with UMTS_AMR_2
  identical_gsm,      // GS
  not_possible,       // NT: every other pair
};

// Which sides may modify, as the OM flags say.
enum class Adapting : std::uint8_t {
  neither,
  local,    // only the local side adapts, to the distant ACS
  distant,  // only the distant side adapts, to the local ACS
  both,
};

// The derived set a step is about.
enum class CheckedSet : std::uint8_t { iACS, oACS };

// Why the FR-HR matching test held or failed.
enum class FrHrReason : std::uint8_t {
  not_an_fr_hr_pair,  // no HR_AMR side against FR_AMR, OHR_AMR or UMTS_AMR_2
  empty_iACS,
  checked,  // decided by the acceptability of iACS, the step before
};

// The kinds of steps of the decision. The public header mirrors them as
// tfo::StepKind and says there which DecisionStep fields each kind fills.
enum class StepType : std::uint8_t {
  branch,
  wideband_base_modes,
  common_scs,
  common_macs,
  immediate_acs,
  wideband_common_acs,
  wideband_above_base,
  om_flags,
  unchanged_common_modes,
  adapting_candidate,
  trimmed,
  selection,
  wideband_greater_acs,
  wideband_oacs,
  same_acs,
  fr_hr_matching,
  acceptable,
  same_iacs_oacs,
  lower_part,
  single_mode_acs,
  fixed_side_modes,
  adapted_mode,
  preference_list,
  verdict,
};

// The bits of DecisionStep::checks for an acceptability check.
inline constexpr std::uint8_t kLowestPasses = 1;
inline constexpr std::uint8_t kHighestPasses = 2;
// The lowest mode was held to the lower of the two ACS' lowest modes, which
// lies above the fixed limit.
inline constexpr std::uint8_t kLowestHeldToBothAcs = 4;

// How the selection for two adaptive sides took a mode into oACS.
enum class Taking : std::uint8_t {
  lowest,    // the lowest mode left
  highest,   // the highest mode left
  named,     // a mode the step names
  in_order,  // the first mode of the variant's order that is left
};

// One step of the decision: its kind and the values it used.
struct DecisionStep {
  StepType kind = StepType::verdict;
  std::uint8_t choice = 0;  // what the step chose, by kind
  std::uint8_t set = 0;     // the set it made or checked
  std::uint8_t first = 0;   // the values it used, by kind
  std::uint8_t second = 0;
  std::int32_t count = 0;   // a number: c_MACS, no_HR_AMR
  bool holds = false;       // a check's result
  std::uint8_t checks = 0;  // the parts of the acceptability check
  bool decides = false;     // its finding chose the verdict
  // An acceptability check: the set's lowest and highest mode and the
  // limits they were held to (the highest mode allowed for the lowest, the
  // lowest mode allowed for the highest, 0 where any passes).
  std::uint8_t lowest = 0;
  std::uint8_t lowest_limit = 0;
  std::uint8_t highest = 0;
  std::uint8_t highest_limit = 0;
  // The value of the set that this step computes anew (iACS or oACS), as
  // an earlier step left it.
  std::uint8_t replaced = 0;
  // The selection for two adaptive sides: the modes its rules dropped, and
  // the modes it took one at a time (one-mode sets, 0 after the last) with
  // how it took each.
  std::uint8_t dropped = 0;
  std::array<std::uint8_t, 8> taken{};
  std::array<Taking, 8> taken_by{};
};

// The steps of one decision, in the order taken. The longest path, a
// narrow-band pair with one side adapting, takes 14.
struct DecisionSteps {
  static constexpr std::size_t kCapacity = 24;
  std::array<DecisionStep, kCapacity> steps{};
  std::size_t count = 0;
};

inline void add_step(DecisionSteps& steps, const DecisionStep& step) {
  if (steps.count < DecisionSteps::kCapacity) {
    steps.steps[steps.count] = step;
    ++steps.count;
  }
}

// Records `step` when the caller asked for the steps.
inline void record(DecisionSteps* steps, const DecisionStep& step) {
  if (steps != nullptr) add_step(*steps, step);
}

// Marks the step recorded last as the one that chose the verdict.
inline void mark_deciding(DecisionSteps* steps) {
  if (steps != nullptr && steps->count > 0) {
    steps->steps[steps->count - 1].decides = true;
  }
}

template <typename Choice>
constexpr std::uint8_t choice_of(Choice choice) {
  return static_cast<std::uint8_t>(choice);
}

}  // namespace tfo

#endif
