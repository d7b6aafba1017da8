/*
 * Turns the text of a printed verdict back into its outcome, and an outcome into its name. One
 * constant table pairs the texts with outcomes. The lookup notes whether its input opens with the
 * single-mode notice, cuts that off, and compares flag and remainder with the rows in turn. The
 * same table is handed out as a span, so a caller walking the rows sees exactly what the lookup
 * knows.
 */
#include "api/verdict_outcomes.h"

#include <array>

namespace tfo {
namespace {

using enum Outcome;

// The size is spelled out: a surplus row stops the compile, but a missing one would leave a
// value-initialized row with an empty text, which an empty verdict would then match. Newlines and
// spelling are part of the key.
constexpr std::array<VerdictOutcome, 22> kVerdictOutcomes = {{
    // Identical GSM types, and every pair without TFO.
    {false, "Immediate TFO\n\n", immediate},
    {false, "TFO is not possible\n\n", not_possible},
    // Wideband pairs.
    {false, "Immediate TFO - no Modification necessary\n", immediate},
    {false, "Immediate TFO - then Modification of local Configuration\n",
     immediate_then_change},
    {false, "Immediate TFO - then Modification of distant Configuration\n",
     immediate_then_change},
    // Narrow-band pairs.
    {false, "Immediate TFO on iACS; no further optimisation\n\n", immediate},
    {false,
     "Immediate TFO on iACS; FR-HR Matching; no further optimisation\n\n",
     immediate},
    {false, "First Codec Mismatch Resolution, then TFO might be possible.\n",
     after_change},
    {false, "TFO not possible for various reasons.\n", not_possible},
    {false, "Immediate TFO on iACS\n\n", immediate},
    {false, "Immediate TFO on iACS, then Codec Mode Optimization to oACS.\n\n",
     immediate_then_change},
    {false, "TFO is possible after change to oACS.\n", after_change},
    // UMTS_AMR against UMTS_AMR_2, after the notice.
    {true, "Immediate TFO: Exactly one mode, common to both sides\n\n",
     immediate},
    {true,
     "TFO is not possible: No commmon valid Single-Mode Configuration, no "
     "side can adapt\n\n",
     not_possible},
    {true,
     "TFO is not possible: Distant side has more than one mode and can not "
     "adapt\n"
     "The case that Rate Control could exclude the higher mode is not "
     "considered!\n\n",
     not_possible},
    {true,
     "TFO is possible after Modification: Local side can adapt to Distant "
     "side\n\n",
     after_change},
    {true, "No common mode\nTFO is not possible\n\n", not_possible},
    {true,
     "TFO is not possible: Local side has more than one mode and can not "
     "adapt\n\n"
     "The case that Rate Control could exclude the higher mode is not "
     "considered!\n\n",
     not_possible},
    {true,
     "TFO is possible after Modification: Distant side can adapt to Local "
     "side\n\n",
     after_change},
    {true, "TFO is not possible: No common mode\n\n", not_possible},
    {true,
     "Both sides can adapt, this is the most difficult decision\n"
     "Select one mode according to preference list: \n"
     " 6.7  7.4  5.9  5.15  4.75  7.95  10.2  12.2\n"
     "TFO is possible after Modification\n\n",
     after_change},
    {true,
     "Both sides can adapt, this is the most difficult decision\n"
     "Select one mode according to preference list: \n"
     " 6.7  7.4  5.9  5.15  4.75  7.95  10.2  12.2\n"
     "TFO is not possible\n\n",
     not_possible},
}};

}  // namespace

std::span<const VerdictOutcome> verdict_outcomes() { return kVerdictOutcomes; }

std::optional<Outcome> outcome_of_verdict(std::string_view verdict) {
  // The flag is kept because the remainder alone doesn't decide: "Immediate TFO on iACS\n\n" is
  // known without the notice but not after it. Only one notice is cut, so a doubled one matches no
  // row.
  bool after_notice = verdict.starts_with(kSingleModeNotice);
  if (after_notice) verdict.remove_prefix(kSingleModeNotice.size());
  for (const VerdictOutcome& known : kVerdictOutcomes) {
    // Full equality, since several rows begin with "Immediate TFO" and differ in outcome.
    if (known.after_notice == after_notice && known.text == verdict) {
      return known.outcome;
    }
  }
  // The notice on its own also ends here, as no row has an empty text.
  return std::nullopt;
}

std::string_view outcome_name(Outcome outcome) {
  switch (outcome) {
    case immediate:
      return "immediate";
    case immediate_then_change:
      return "immediate_then_change";
    case after_change:
      return "after_change";
    // Shares the final return, so a value outside the enumerators gets a name too.
    case not_possible:
      break;
  }
  return "not_possible";
}

}  // namespace tfo
