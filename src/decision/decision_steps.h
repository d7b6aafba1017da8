#ifndef TFO_DECISION_DECISION_STEPS_H
#define TFO_DECISION_DECISION_STEPS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/mode_set.h"

namespace tfo {

// The branch the decision takes for a pair of codec types.
enum class Branch : std::uint8_t {
  fixed_wideband,     // WF: both AMR-WB, one of them cannot adapt
  adaptive_wideband,  // WA: OFR_AMR_WB or UMTS_AMR_WB on both sides
  narrow_band,        // NB
  single_mode,        // SM: UMTS_AMR with UMTS_AMR_2
  identical_gsm,      // GS
  not_possible,       // NT: every other pair
};

// Which sides may modify, as the OM flags say.
enum class Adaptation : std::uint8_t {
  neither,
  local,    // only the local side adapts, to the distant ACS
  distant,  // only the distant side adapts, to the local ACS
  both,
};

// The derived set a step is about.
enum class DerivedSet : std::uint8_t { iACS, oACS };

// Why the FR-HR matching test held or failed.
enum class FrHrMatching : std::uint8_t {
  not_an_fr_hr_pair,  // no HR_AMR side against FR_AMR, OHR_AMR or UMTS_AMR_2
  empty_iACS,
  checked,  // decided by the acceptability of iACS, the step before
};

// One step of the decision, in the order taken: its kind and the values it
// used. What each field means depends on the kind:
enum class StepKind : std::uint8_t {
  // choice: Branch; first, second: l_Type, d_Type
  branch,
  // set: the three lowest wideband modes, taken as iACS, cSCS and oACS
  wideband_base_modes,
  // set: cSCS; first, second: l_SCS, d_SCS
  common_scs,
  // count: c_MACS; first, second: l_MACS, d_MACS
  common_macs,
  // set: iACS; first: l_ACS ∩ d_ACS, trimmed to it; count: c_MACS
  immediate_acs,
  // set: iACS = l_ACS ∩ d_ACS of a wideband pair; first, second: the ACS
  wideband_common_acs,
  // set: iACS; holds: it has a mode above 12.65 (15.85 or 23.85)
  wideband_above_base,
  // choice: Adaptation; first, second: l_OM, d_OM; count: no_HR_AMR
  om_flags,
  // neither side modifies. set: l_ACS ∩ d_ACS; holds: a lower part of both
  unchanged_common_modes,
  // one side adapts. choice: Adaptation; set: fixed ACS ∩ offered SCS;
  // first: the fixed ACS; second: the offered SCS; count: c_MACS;
  // holds: a lower part of the fixed ACS with at most c_MACS modes
  adapting_candidate,
  // first: the candidate; set: trimmed from the top to oACS; count: c_MACS
  trimmed,
  // both sides adapt. set: oACS chosen from first: cSCS; count: c_MACS;
  // holds: the selection for a pair with an HR_AMR side
  selection,
  // both wideband sides adapt. first, second: l_ACS, d_ACS; holds: cSCS has
  // all five modes; choice: Adaptation, the side that adapts (neither when
  // the ACS are equal)
  wideband_greater_acs,
  // set: oACS of a wideband pair
  wideband_oacs,
  // holds: l_ACS equals d_ACS; first, second: the two ACS
  same_acs,
  // holds: the FR-HR matching test; choice: FrHrMatching; set: iACS
  fr_hr_matching,
  // choice: DerivedSet; set: the set checked; first, second: l_ACS, d_ACS;
  // count: no_HR_AMR; holds: acceptable; checks: bit 0 the lowest-mode
  // check held, bit 1 the highest-mode check
  acceptable,
  // holds: iACS equals oACS; first, second: iACS, oACS
  same_iacs_oacs,
  // holds: iACS is a lower part of oACS; first, second: iACS, oACS
  lower_part,
  // set: iACS = l_ACS ∩ d_ACS of a single-mode pair; holds: it is one mode
  // and the two ACS are equal
  single_mode_acs,
  // choice: the Adaptation; set: the ACS of the side that cannot adapt;
  // holds: it has exactly one mode
  fixed_side_modes,
  // choice: the Adaptation; set: iACS = first: the adapting SCS ∩ second:
  // the fixed ACS; holds: it is one mode
  adapted_mode,
  // set: oACS, the first mode of the preference list that first: cSCS holds
  preference_list,
  // choice: VerdictKind
  verdict,
};

struct Step {
  StepKind kind = StepKind::verdict;
  std::uint8_t choice = 0;  // what the step chose, see StepKind
  std::uint8_t set = 0;     // the set it made or checked
  std::uint8_t first = 0;   // the values it used, see StepKind
  std::uint8_t second = 0;
  std::int32_t count = 0;   // a number: c_MACS, no_HR_AMR
  bool holds = false;       // a check's result
  std::uint8_t checks = 0;  // the parts of the acceptability check
};

// The steps of one decision, in the order taken. No decision takes more.
struct DecisionSteps {
  static constexpr std::size_t kCapacity = 24;
  std::array<Step, kCapacity> steps{};
  std::size_t count = 0;
};

inline void add_step(DecisionSteps& steps, const Step& step) {
  if (steps.count < DecisionSteps::kCapacity) {
    steps.steps[steps.count] = step;
    ++steps.count;
  }
}

// Records `step` when the caller asked for the steps.
inline void record(DecisionSteps* steps, const Step& step) {
  if (steps != nullptr) add_step(*steps, step);
}

template <typename Choice>
constexpr std::uint8_t choice_of(Choice choice) {
  return static_cast<std::uint8_t>(choice);
}

}  // namespace tfo

#endif
