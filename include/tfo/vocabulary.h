#ifndef TFO_VOCABULARY_H
#define TFO_VOCABULARY_H

// What the decision reports, in the words the tool itself uses: the codec
// types, the verdicts and their outcomes, the line forms and the kinds of
// steps with the choices they record. Included by <tfo/tfo.h>, and by every
// part of the tool that speaks of them.

#include <cstdint>

namespace tfo {

// The twelve speech codec types, with the numbers the tool gives them.
enum class Codec : std::int32_t {
  HR_AMR = 0,
  FR_AMR = 1,
  UMTS_AMR = 2,
  UMTS_AMR_2 = 3,
  OHR_AMR = 4,
  FR_AMR_WB = 5,
  OHR_AMR_WB = 6,
  OFR_AMR_WB = 7,
  UMTS_AMR_WB = 8,
  GSM_EFR = 9,
  GSM_FR = 10,
  GSM_HR = 11,
};

// What a verdict means for the call. Every verdict text maps to one outcome.
enum class Outcome {
  immediate,              // TFO at once, nothing to change
  immediate_then_change,  // TFO at once, then a modification or optimisation
  after_change,           // TFO only once one or both sides change
  not_possible,           // no TFO
};

// Every verdict the console prints: one value for each distinct text.
enum class Verdict : std::uint8_t {
  gsm_immediate,               // "Immediate TFO" (identical GSM types)
  not_possible,                // "TFO is not possible" (no TFO pair)
  wideband_no_modification,    // "Immediate TFO - no Modification ..."
  wideband_modify_local,       // "Immediate TFO - then ... local ..."
  wideband_modify_distant,     // "Immediate TFO - then ... distant ..."
  same_acs,                    // "Immediate TFO on iACS; no further ..."
  fr_hr_matching,              // "... FR-HR Matching; no further ..."
  mismatch_resolution,         // "First Codec Mismatch Resolution, ..."
  various_reasons,             // "TFO not possible for various reasons."
  immediate_on_iACS,           // "Immediate TFO on iACS"
  optimisation_to_oACS,        // "... then Codec Mode Optimization ..."
  change_to_oACS,              // "TFO is possible after change to oACS."
  single_mode_common,          // "Immediate TFO: Exactly one mode, ..."
  single_mode_no_side_adapts,  // "... no side can adapt"
  single_mode_distant_has_more_modes,  // "... Distant side has more than ..."
  single_mode_local_adapts,            // "... Local side can adapt to ..."
  single_mode_local_no_common_mode,    // "No common mode\nTFO is not possible"
  single_mode_local_has_more_modes,    // "... Local side has more than ..."
  single_mode_distant_adapts,          // "... Distant side can adapt to ..."
  single_mode_distant_no_common_mode,  // "TFO is not possible: No common mode"
  single_mode_preferred_mode,          // both adapt: a mode of the list
  single_mode_no_mode,                 // both adapt: no common mode at all
};

// The three forms of a configuration line, numbered as the help text lists
// them, and none for fields that match no form.
enum class Form : std::uint8_t {
  none = 0,              // no form (CaseResult::form is empty then)
  both_by_number = 1,    // l_Type number      d_Type number
  distant_explicit = 2,  // l_Type number      d_Type ACS SCS MACS OM
  both_explicit = 3,     // l_Type ACS SCS MACS OM   d_Type ACS SCS MACS OM
};

// The branch the decision takes for the pair of codec types.
enum class Branch : std::uint8_t {
  fixed_wideband,     // both AMR-WB, one of FR_AMR-WB or OHR_AMR-WB
  adaptive_wideband,  // OFR_AMR-WB or UMTS_AMR-WB on both sides
  narrow_band,        // two narrow-band AMR types that work together
  single_mode,        // UMTS_AMR with UMTS_AMR_2
  identical_gsm,      // the same GSM type on both sides
  not_possible,       // every other pair
};

// Which sides may modify their configuration, as the OM flags say.
enum class Adaptation : std::uint8_t {
  neither,
  local,    // only the local side, which adapts to the distant ACS
  distant,  // only the distant side, which adapts to the local ACS
  both,
};

// The derived set that an acceptability check is about.
enum class DerivedSet : std::uint8_t { iACS, oACS };

// How the FR-HR matching test was decided.
enum class FrHrMatching : std::uint8_t {
  not_an_fr_hr_pair,  // no HR_AMR side against FR_AMR, OHR_AMR, UMTS_AMR_2
  empty_iACS,         // it fails on an empty iACS
  checked,            // by the acceptability of iACS, the step before
};

// The kinds of steps the decision takes, and what each Step field holds for
// the kind (fields not named are 0). Sets are mode sets as in SideConfig.
enum class StepKind : std::uint8_t {
  // choice: Branch; first, second: the local and the distant Codec
  branch,
  // set: 6.60 8.85 12.65, taken as iACS, cSCS and oACS
  wideband_base_modes,
  // set: cSCS; first, second: the local and the distant SCS
  common_scs,
  // count: c_MACS; first, second: the local and the distant MACS
  common_macs,
  // set: iACS; first: the common modes of both ACS; count: c_MACS
  immediate_acs,
  // set: iACS; first, second: the two ACS
  wideband_common_acs,
  // set: iACS; holds: it has 15.85 or 23.85
  wideband_above_base,
  // choice: Adaptation; first, second: the OM flags (1: y); count: 1 when
  // no side is HR_AMR, else 0
  om_flags,
  // set: the common modes of both ACS; holds: a lower part of each (oACS)
  unchanged_common_modes,
  // choice: Adaptation, the adapting side; set: the fixed ACS ∩ the offered
  // SCS; first: the fixed ACS; second: the offered SCS; count: c_MACS;
  // holds: a lower part of the fixed ACS within c_MACS (oACS)
  adapting_candidate,
  // first: the candidate; set: oACS, trimmed from its top; count: c_MACS
  trimmed,
  // set: oACS; first: cSCS; count: c_MACS; holds: chosen by the rules for a
  // pair with an HR_AMR side; dropped: the modes the rules dropped; taken:
  // the modes taken one at a time; second: the modes left, added at the end
  // because they fit
  selection,
  // first, second: the two ACS; holds: cSCS has all five modes; choice:
  // Adaptation, the side that modifies (neither: none does)
  wideband_greater_acs,
  // set: oACS
  wideband_oacs,
  // first, second: the two ACS; holds: they are equal
  same_acs,
  // choice: FrHrMatching; set: iACS; holds: the test held
  fr_hr_matching,
  // choice: DerivedSet; set: the set checked; first, second: the two ACS;
  // count: as for om_flags; holds: acceptable; checks: bit 0 set when its
  // lowest mode passed, bit 1 when its highest mode passed, bit 2 when its
  // lowest mode was held to the lower of the two ACS' lowest modes (above
  // 7.40, or 5.90 with an HR_AMR side); lowest, lowest_limit, highest,
  // highest_limit: the figures
  acceptable,
  // first: iACS; second: oACS; holds: they are equal
  same_iacs_oacs,
  // first: iACS; second: oACS; holds: iACS is the lower part of oACS
  lower_part,
  // set: iACS, the common modes of both ACS; first, second: the two ACS;
  // holds: one mode, and the two ACS are equal; replaced: the iACS of the
  // common sets
  single_mode_acs,
  // choice: Adaptation, the adapting side; set: the other side's ACS;
  // holds: it is one mode
  fixed_side_modes,
  // choice: Adaptation, the adapting side; set: iACS; first: the adapting
  // SCS; second: the other side's ACS; holds: iACS is one mode; replaced:
  // the iACS before
  adapted_mode,
  // set: oACS, the first mode of the preference list in first: cSCS;
  // replaced: the oACS of the selection
  preference_list,
  // choice: Verdict; always the last step
  verdict,
};

}  // namespace tfo

#endif
