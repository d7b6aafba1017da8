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

template <typename Choice>
constexpr std::uint8_t choice_of(Choice choice) {
  return static_cast<std::uint8_t>(choice);
}

}  // namespace tfo

#endif
