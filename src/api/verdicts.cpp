/*
 * Answers what a verdict is called, says and means, reading kVerdicts by the enumerator's value. A
 * value beyond the table is answered as Verdict::not_possible in every query.
 */
#include <array>
#include <string>

#include "api/printed_verdict.h"
#include "decision/verdict.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

const VerdictEntry& entry_of(Verdict verdict) {
  // A negative value would become a huge unsigned index, so one upper bound covers both ends.
  auto index = static_cast<std::size_t>(verdict);
  return index < kVerdictCount ? kVerdicts.at(index)
                               : verdict_entry(Verdict::not_possible);
}

}  // namespace

std::string_view outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::immediate:
      return "immediate";
    case Outcome::immediate_then_change:
      return "immediate_then_change";
    case Outcome::after_change:
      return "after_change";
    case Outcome::not_possible:
      break;
  }
  return "not_possible";
}

std::string_view verdict_name(Verdict verdict) {
  return entry_of(verdict).name;
}

std::string_view verdict_text(Verdict verdict) {
  return entry_of(verdict).text;
}

Outcome verdict_outcome(Verdict verdict) { return entry_of(verdict).outcome; }

// The view points into strings built on the first call and kept until the program ends, so callers
// need no copy. The language runs that initialization once, even with concurrent first calls.
std::string_view printed_verdict_view(Verdict verdict) {
  // Put together once, for every verdict.
  static const std::array<std::string, kVerdictCount> kPrinted = [] {
    std::array<std::string, kVerdictCount> printed;
    for (std::size_t i = 0; i < kVerdictCount; ++i) {
      const VerdictEntry& entry = kVerdicts.at(i);
      // Assigns first, then appends the text, so the notice comes before it.
      printed.at(i) = entry.after_notice ? kSingleModeNotice : "";
      printed.at(i) += entry.text;
    }
    return printed;
  }();
  auto index = static_cast<std::size_t>(verdict);
  if (index >= kVerdictCount) {
    index = static_cast<std::size_t>(Verdict::not_possible);
  }
  return kPrinted.at(index);
}

std::string printed_verdict(Verdict verdict) {
  return std::string(printed_verdict_view(verdict));
}

}  // namespace tfo
