#include "api/printed_verdict.h"
#include "decision/verdict.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

// The public header repeats the decision's verdicts and outcomes.
template <Verdict kPublic, VerdictKind kInternal>
constexpr bool kSameVerdict = static_cast<std::uint8_t>(kPublic) ==
                              static_cast<std::uint8_t>(kInternal);

static_assert(
    kSameVerdict<Verdict::gsm_immediate, VerdictKind::gsm_immediate> &&
        kSameVerdict<Verdict::not_possible, VerdictKind::not_possible> &&
        kSameVerdict<Verdict::wideband_no_modification,
                     VerdictKind::wideband_no_modification> &&
        kSameVerdict<Verdict::wideband_modify_local,
                     VerdictKind::wideband_modify_local> &&
        kSameVerdict<Verdict::wideband_modify_distant,
                     VerdictKind::wideband_modify_distant> &&
        kSameVerdict<Verdict::same_acs, VerdictKind::same_acs> &&
        kSameVerdict<Verdict::fr_hr_matching, VerdictKind::fr_hr_matching> &&
        kSameVerdict<Verdict::mismatch_resolution,
                     VerdictKind::mismatch_resolution> &&
        kSameVerdict<Verdict::various_reasons, VerdictKind::various_reasons> &&
        kSameVerdict<Verdict::immediate_on_iACS,
                     VerdictKind::immediate_on_iACS> &&
        kSameVerdict<Verdict::optimisation_to_oACS,
                     VerdictKind::optimisation_to_oACS> &&
        kSameVerdict<Verdict::change_to_oACS, VerdictKind::change_to_oACS> &&
        kSameVerdict<Verdict::single_mode_common,
                     VerdictKind::single_mode_common> &&
        kSameVerdict<Verdict::single_mode_no_side_adapts,
                     VerdictKind::single_mode_no_side_adapts> &&
        kSameVerdict<Verdict::single_mode_distant_has_more_modes,
                     VerdictKind::single_mode_distant_has_more_modes> &&
        kSameVerdict<Verdict::single_mode_local_adapts,
                     VerdictKind::single_mode_local_adapts> &&
        kSameVerdict<Verdict::single_mode_local_no_common_mode,
                     VerdictKind::single_mode_local_no_common_mode> &&
        kSameVerdict<Verdict::single_mode_local_has_more_modes,
                     VerdictKind::single_mode_local_has_more_modes> &&
        kSameVerdict<Verdict::single_mode_distant_adapts,
                     VerdictKind::single_mode_distant_adapts> &&
        kSameVerdict<Verdict::single_mode_distant_no_common_mode,
                     VerdictKind::single_mode_distant_no_common_mode> &&
        kSameVerdict<Verdict::single_mode_preferred_mode,
                     VerdictKind::single_mode_preferred_mode> &&
        kSameVerdict<Verdict::single_mode_no_mode,
                     VerdictKind::single_mode_no_mode> &&
        kVerdictCount == 22,
    "tfo::Verdict numbers the verdicts as VerdictKind does");

static_assert(static_cast<int>(Outcome::immediate) ==
                      static_cast<int>(OutcomeKind::immediate) &&
                  static_cast<int>(Outcome::immediate_then_change) ==
                      static_cast<int>(OutcomeKind::immediate_then_change) &&
                  static_cast<int>(Outcome::after_change) ==
                      static_cast<int>(OutcomeKind::after_change) &&
                  static_cast<int>(Outcome::not_possible) ==
                      static_cast<int>(OutcomeKind::not_possible),
              "tfo::Outcome numbers the outcomes as OutcomeKind does");

const VerdictEntry& entry_of(Verdict verdict) {
  auto index = static_cast<std::size_t>(verdict);
  return index < kVerdictCount ? kVerdicts.at(index)
                               : verdict_entry(VerdictKind::not_possible);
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

Outcome verdict_outcome(Verdict verdict) {
  return static_cast<Outcome>(entry_of(verdict).outcome);
}

std::string printed_verdict(VerdictKind verdict) {
  const VerdictEntry& entry = verdict_entry(verdict);
  std::string text(entry.after_notice ? kSingleModeNotice : "");
  text += entry.text;
  return text;
}

}  // namespace tfo
