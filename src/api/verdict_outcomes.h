#ifndef TFO_API_VERDICT_OUTCOMES_H
#define TFO_API_VERDICT_OUTCOMES_H

#include <optional>
#include <span>
#include <string_view>

#include "tfo/tfo.h"

namespace tfo {

// Every verdict for UMTS_AMR against UMTS_AMR_2 opens with this notice.
inline constexpr std::string_view kSingleModeNotice =
    "Since Dec 2004: UMTS_AMR and UMTS_AMR_2 are only compatible \n"
    "in single mode configurations! \n\n";

struct VerdictOutcome {
  bool after_notice;  // the text follows kSingleModeNotice
  std::string_view text;
  Outcome outcome;
};

// Every verdict the decision can print, each with what it means.
std::span<const VerdictOutcome> verdict_outcomes();

// The outcome of the whole text printed after "==> "; none for a text that
// is no verdict.
std::optional<Outcome> outcome_of_verdict(std::string_view verdict);

}  // namespace tfo

#endif
