/*
 * Holds each verdict's printed text and its meaning in one constant table, so that the console's
 * wording and the outcome can't drift apart. A Verdict's numeric value is its position in the
 * table: verdict_entry reads the row there, and write_verdict uses the same number to pick a
 * writer built from that row. Because of this, the table's order must follow the enumerators, and
 * a row moved alone would give other verdicts the wrong text and outcome. Everything here is
 * constant data, so it needs no set-up and threads can read it at the same time.
 */
#ifndef TFO_DECISION_VERDICT_H
#define TFO_DECISION_VERDICT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/output.h"
#include "tfo/vocabulary.h"

namespace tfo {

// Sizes both the table and the list of writers in verdict.cpp, so it changes together with the
// rows. A row too many fails to compile, but a count too high compiles and leaves empty entries at
// the end.
inline constexpr std::size_t kVerdictCount = 22;

// Every verdict for UMTS_AMR against UMTS_AMR_2 is printed after this
// notice.
inline constexpr std::string_view kSingleModeNotice =
    "Since Dec 2004: UMTS_AMR and UMTS_AMR_2 are only compatible \n"
    "in single mode configurations! \n\n";

// An aggregate filled by position: the order of the fields is the order of the values in each row.
struct VerdictEntry {
  std::string_view name;  // the enumerator's name: "fr_hr_matching"
  // Written unchanged, so each text brings its own line ends, one or two. Together with the notice
  // it must be unique, as the tests find an entry by its whole text.
  std::string_view text;  // printed after "==> " (and the notice)
  Outcome outcome;
  // Tested when compiling, once for each writer, so no check is left at run time.
  bool after_notice;  // printed after kSingleModeNotice
};

namespace verdict_table {

using enum Outcome;

// The verdicts, in the order of Verdict.
inline constexpr std::array<VerdictEntry, kVerdictCount> kVerdicts = {{
    // Identical GSM types, and every pair without TFO.
    {"gsm_immediate", "Immediate TFO\n\n", immediate, false},
    {"not_possible", "TFO is not possible\n\n", not_possible, false},
    // Wideband pairs.
    {"wideband_no_modification", "Immediate TFO - no Modification necessary\n",
     immediate, false},
    {"wideband_modify_local",
     "Immediate TFO - then Modification of local Configuration\n",
     immediate_then_change, false},
    {"wideband_modify_distant",
     "Immediate TFO - then Modification of distant Configuration\n",
     immediate_then_change, false},
    // Narrow-band pairs.
    {"same_acs", "Immediate TFO on iACS; no further optimisation\n\n",
     immediate, false},
    {"fr_hr_matching",
     "Immediate TFO on iACS; FR-HR Matching; no further optimisation\n\n",
     immediate, false},
    {"mismatch_resolution",
     "First Codec Mismatch Resolution, then TFO might be possible.\n",
     after_change, false},
    {"various_reasons", "TFO not possible for various reasons.\n", not_possible,
     false},
    {"immediate_on_iACS", "Immediate TFO on iACS\n\n", immediate, false},
    {"optimisation_to_oACS",
     "Immediate TFO on iACS, then Codec Mode Optimization to oACS.\n\n",
     immediate_then_change, false},
    {"change_to_oACS", "TFO is possible after change to oACS.\n", after_change,
     false},
    // UMTS_AMR against UMTS_AMR_2.
    {"single_mode_common",
     "Immediate TFO: Exactly one mode, common to both sides\n\n", immediate,
     true},
    {"single_mode_no_side_adapts",
     "TFO is not possible: No commmon valid Single-Mode Configuration, no "
     "side can adapt\n\n",
     not_possible, true},
    {"single_mode_distant_has_more_modes",
     "TFO is not possible: Distant side has more than one mode and can not "
     "adapt\n"
     "The case that Rate Control could exclude the higher mode is not "
     "considered!\n\n",
     not_possible, true},
    {"single_mode_local_adapts",
     "TFO is possible after Modification: Local side can adapt to Distant "
     "side\n\n",
     after_change, true},
    {"single_mode_local_no_common_mode",
     "No common mode\nTFO is not possible\n\n", not_possible, true},
    {"single_mode_local_has_more_modes",
     "TFO is not possible: Local side has more than one mode and can not "
     "adapt\n\n"
     "The case that Rate Control could exclude the higher mode is not "
     "considered!\n\n",
     not_possible, true},
    {"single_mode_distant_adapts",
     "TFO is possible after Modification: Distant side can adapt to Local "
     "side\n\n",
     after_change, true},
    {"single_mode_distant_no_common_mode",
     "TFO is not possible: No common mode\n\n", not_possible, true},
    {"single_mode_preferred_mode",
     "Both sides can adapt, this is the most difficult decision\n"
     "Select one mode according to preference list: \n"
     " 6.7  7.4  5.9  5.15  4.75  7.95  10.2  12.2\n"
     "TFO is possible after Modification\n\n",
     after_change, true},
    {"single_mode_no_mode",
     "Both sides can adapt, this is the most difficult decision\n"
     "Select one mode according to preference list: \n"
     " 6.7  7.4  5.9  5.15  4.75  7.95  10.2  12.2\n"
     "TFO is not possible\n\n",
     not_possible, true},
}};

}  // namespace verdict_table

using verdict_table::kVerdicts;

constexpr const VerdictEntry& verdict_entry(Verdict verdict) {
  // There is no range check: the value must be below kVerdictCount. For example, fr_hr_matching is
  // the seventh row, so its enumerator must have the value 6.
  return kVerdicts[static_cast<std::size_t>(verdict)];
}

// Writes the verdict as the console prints it after "==> ": the single-mode
// notice first where it belongs, then the verdict's text.
void write_verdict(Output& output, Verdict verdict);

}  // namespace tfo

#endif
