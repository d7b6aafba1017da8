#include "api/case_steps.h"

#include "report/explanation.h"

namespace tfo {
namespace {

// The public header repeats the decision's enumerations of its steps.
template <auto kPublic, auto kInternal>
constexpr bool kSame = static_cast<int>(kPublic) == static_cast<int>(kInternal);

static_assert(
    kSame<Branch::fixed_wideband, TypePairBranch::fixed_wideband> &&
        kSame<Branch::adaptive_wideband, TypePairBranch::adaptive_wideband> &&
        kSame<Branch::narrow_band, TypePairBranch::narrow_band> &&
        kSame<Branch::single_mode, TypePairBranch::single_mode> &&
        kSame<Branch::identical_gsm, TypePairBranch::identical_gsm> &&
        kSame<Branch::not_possible, TypePairBranch::not_possible>,
    "tfo::Branch numbers the branches as TypePairBranch does");
static_assert(kSame<Adaptation::neither, Adapting::neither> &&
                  kSame<Adaptation::local, Adapting::local> &&
                  kSame<Adaptation::distant, Adapting::distant> &&
                  kSame<Adaptation::both, Adapting::both>,
              "tfo::Adaptation numbers the sides as Adapting does");
static_assert(kSame<DerivedSet::iACS, CheckedSet::iACS> &&
                  kSame<DerivedSet::oACS, CheckedSet::oACS>,
              "tfo::DerivedSet numbers the sets as CheckedSet does");
static_assert(
    kSame<FrHrMatching::not_an_fr_hr_pair, FrHrReason::not_an_fr_hr_pair> &&
        kSame<FrHrMatching::empty_iACS, FrHrReason::empty_iACS> &&
        kSame<FrHrMatching::checked, FrHrReason::checked>,
    "tfo::FrHrMatching numbers the reasons as FrHrReason does");
static_assert(
    kSame<StepKind::branch, StepType::branch> &&
        kSame<StepKind::wideband_base_modes, StepType::wideband_base_modes> &&
        kSame<StepKind::common_scs, StepType::common_scs> &&
        kSame<StepKind::common_macs, StepType::common_macs> &&
        kSame<StepKind::immediate_acs, StepType::immediate_acs> &&
        kSame<StepKind::wideband_common_acs, StepType::wideband_common_acs> &&
        kSame<StepKind::wideband_above_base, StepType::wideband_above_base> &&
        kSame<StepKind::om_flags, StepType::om_flags> &&
        kSame<StepKind::unchanged_common_modes,
              StepType::unchanged_common_modes> &&
        kSame<StepKind::adapting_candidate, StepType::adapting_candidate> &&
        kSame<StepKind::trimmed, StepType::trimmed> &&
        kSame<StepKind::selection, StepType::selection> &&
        kSame<StepKind::wideband_greater_acs, StepType::wideband_greater_acs> &&
        kSame<StepKind::wideband_oacs, StepType::wideband_oacs> &&
        kSame<StepKind::same_acs, StepType::same_acs> &&
        kSame<StepKind::fr_hr_matching, StepType::fr_hr_matching> &&
        kSame<StepKind::acceptable, StepType::acceptable> &&
        kSame<StepKind::same_iacs_oacs, StepType::same_iacs_oacs> &&
        kSame<StepKind::lower_part, StepType::lower_part> &&
        kSame<StepKind::single_mode_acs, StepType::single_mode_acs> &&
        kSame<StepKind::fixed_side_modes, StepType::fixed_side_modes> &&
        kSame<StepKind::adapted_mode, StepType::adapted_mode> &&
        kSame<StepKind::preference_list, StepType::preference_list> &&
        kSame<StepKind::verdict, StepType::verdict>,
    "tfo::StepKind numbers the steps as StepType does");

}  // namespace

void fill_steps(CaseResult& result, const DecisionSteps& steps) {
  result.steps.reserve(steps.count);
  for (std::size_t i = 0; i < steps.count; ++i) {
    const DecisionStep& step = steps.steps.at(i);
    result.steps.push_back(
        Step{static_cast<StepKind>(step.kind), step.choice, step.set,
             step.first, step.second, step.count, step.holds, step.checks,
             step.decides, step.lowest, step.lowest_limit, step.highest,
             step.highest_limit, step.replaced, step.dropped, step.taken});
  }
  result.explanation = explain_steps(steps);
}

}  // namespace tfo
