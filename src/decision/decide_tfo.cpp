/*
 * Looks up the branch for a pair of codec types, lets that branch fill iACS, cSCS and oACS in the
 * caller's record, and writes the verdict it returns. The branches share nothing beyond that
 * record, the output and the optional list of steps. Narrow-band and single-mode pairs first get
 * their common sets and oACS, and only then are these judged. A null list of steps is valid
 * throughout and must not change the verdict.
 */
#include "decision/decide_tfo.h"

#include "decision/acs_checks.h"
#include "decision/common_sets.h"
#include "decision/mode_selection.h"
#include "decision/optimised_acs.h"
#include "decision/type_pairs.h"

namespace tfo {
namespace {

// The three lowest wideband modes 6.60, 8.85 and 12.65, held by every
// wideband ACS.
constexpr ModeSet kWidebandBaseModes = 0x07;
// Five bits, the three of 0x07 plus 0x08 and 0x10. The common SCS is compared with it for
// equality, so one missing mode is enough to fail.
constexpr ModeSet kAllWidebandModes = 0x1F;

// Both sides must be wideband for the first test; a single wideband side falls through to
// not_possible. Two wideband types that are not both adaptive take the fixed branch.
constexpr Branch choose_branch(CodecType l, CodecType d) {
  if (is_one_of(l, kWidebandTypes) && is_one_of(d, kWidebandTypes)) {
    return is_one_of(l, kAdaptiveWidebandTypes) &&
                   is_one_of(d, kAdaptiveWidebandTypes)
               ? Branch::adaptive_wideband
               : Branch::fixed_wideband;
  }
  // UMTS_AMR is paired with itself separately from the mutual types, so UMTS_AMR with FR_AMR still
  // ends as not_possible.
  if ((is_one_of(l, kMutualAmrTypes) && is_one_of(d, kMutualAmrTypes)) ||
      (l == UMTS_AMR && d == UMTS_AMR)) {
    return Branch::narrow_band;
  }
  if (is_umts_amr_with_umts_amr_2(l, d)) return Branch::single_mode;
  if ((l == GSM_EFR && d == GSM_EFR) || (l == GSM_FR && d == GSM_FR) ||
      (l == GSM_HR && d == GSM_HR)) {
    return Branch::identical_gsm;
  }
  return Branch::not_possible;
}

constexpr auto kBranches = pair_table(choose_branch, Branch::not_possible);

// A flag other than 0 counts as able to adapt. The result only goes into the om_flags step; the
// branches test the flags themselves, so both readings must stay alike.
constexpr Adaptation adaptation(const DecisionContext& c) {
  if (c.l_OM == 0)
    return c.d_OM == 0 ? Adaptation::neither : Adaptation::distant;
  return c.d_OM == 0 ? Adaptation::local : Adaptation::both;
}

// Reads no set of either side: an ACS of 0x1F against one of 0x00 still gives 0x07 in all three
// results.
Verdict decide_fixed_wideband(DecisionContext& c, DecisionSteps* steps) {
  c.iACS = kWidebandBaseModes;
  c.cSCS = kWidebandBaseModes;
  c.oACS = kWidebandBaseModes;
  // Stands between the branch step and the base-mode step because the pair of types alone settles
  // this verdict.
  mark_deciding(steps);
  record(steps,
         {.kind = StepKind::wideband_base_modes, .set = kWidebandBaseModes});
  return Verdict::wideband_no_modification;
}

Verdict decide_adaptive_wideband(DecisionContext& c, DecisionSteps* steps) {
  c.iACS = c.l_ACS & c.d_ACS;
  c.cSCS = c.l_SCS & c.d_SCS;
  record(steps, {.kind = StepKind::wideband_common_acs,
                 .set = c.iACS,
                 .first = c.l_ACS,
                 .second = c.d_ACS});
  record(steps, {.kind = StepKind::common_scs,
                 .set = c.cSCS,
                 .first = c.l_SCS,
                 .second = c.d_SCS});
  record(steps, {.kind = StepKind::wideband_above_base,
                 .set = c.iACS,
                 .holds = c.iACS > kWidebandBaseModes});
  Verdict verdict = Verdict::wideband_no_modification;
  // The comparison is numeric, and a bit of 0x08 or higher exceeds 0x07. 0x0F with 0x0F keeps 0x0F
  // and passes; 0x0F with 0x17 leaves 0x07 and goes on to the flags.
  if (c.iACS > kWidebandBaseModes) {
    mark_deciding(steps);
    c.oACS = c.iACS;
  } else {
    record(steps, {.kind = StepKind::om_flags,
                   .choice = choice_of(adaptation(c)),
                   .first = static_cast<std::uint8_t>(c.l_OM),
                   .second = static_cast<std::uint8_t>(c.d_OM)});
    // With a flag at 0 the flags give the verdict. With both set, the comparison of the two ACS
    // gives it, and the mark follows that step instead.
    if (c.l_OM == 0 || c.d_OM == 0) mark_deciding(steps);
    if (c.l_OM == 0 && c.d_OM == 0) {
      c.oACS = kWidebandBaseModes;
    } else if (c.d_OM == 0) {
      // Only the local side can change, so it takes over the distant ACS: local 0x07 against
      // distant 0x17 gives 0x17.
      c.oACS = c.d_ACS;
      verdict = Verdict::wideband_modify_local;
    } else if (c.l_OM == 0) {
      c.oACS = c.l_ACS;
      verdict = Verdict::wideband_modify_distant;
    } else {
      bool all_modes = c.cSCS == kAllWidebandModes;
      Adaptation adapting = Adaptation::neither;
      // The greater number is the ACS holding the highest mode in which the two differ: 0x17 beats
      // 0x0F through bit 0x10. The verdict names the side with the smaller ACS, since that side
      // has to change.
      if (all_modes && c.l_ACS > c.d_ACS) {
        c.oACS = c.l_ACS;
        adapting = Adaptation::distant;
        verdict = Verdict::wideband_modify_distant;
      } else if (all_modes && c.d_ACS > c.l_ACS) {
        c.oACS = c.d_ACS;
        adapting = Adaptation::local;
        verdict = Verdict::wideband_modify_local;
      } else {
        // Both may modify but neither ACS is the greater, or not every
        // wideband mode is common: stay on what both already have.
        c.oACS = c.iACS;
      }
      record(steps, {.kind = StepKind::wideband_greater_acs,
                     .choice = choice_of(adapting),
                     .first = c.l_ACS,
                     .second = c.d_ACS,
                     .holds = all_modes});
      mark_deciding(steps);
    }
  }
  record(steps, {.kind = StepKind::wideband_oacs, .set = c.oACS});
  return verdict;
}

// The common sets and oACS of a narrow-band or single-mode pair.
void find_common_sets(DecisionContext& c, Output& output,
                      DecisionSteps* steps) {
  calc_common_sets(c);
  record(steps, {.kind = StepKind::common_scs,
                 .set = c.cSCS,
                 .first = c.l_SCS,
                 .second = c.d_SCS});
  record(steps, {.kind = StepKind::common_macs,
                 .first = static_cast<std::uint8_t>(c.l_MACS),
                 .second = static_cast<std::uint8_t>(c.d_MACS),
                 .count = c.c_MACS});
  // The step keeps the plain intersection beside iACS because the two can differ: 0x95 against
  // 0x14 intersect in 0x14, yet iACS can come out empty.
  record(steps, {.kind = StepKind::immediate_acs,
                 .set = c.iACS,
                 .first = static_cast<ModeSet>(c.l_ACS & c.d_ACS),
                 .count = c.c_MACS});
  record(steps, {.kind = StepKind::om_flags,
                 .choice = choice_of(adaptation(c)),
                 .first = static_cast<std::uint8_t>(c.l_OM),
                 .second = static_cast<std::uint8_t>(c.d_OM),
                 .count = no_HR_AMR(c)});
  // Mixed flags must be exactly 1 and 0. With l_OM 2 and d_OM 0 this call can end the process, and
  // then no verdict is written.
  calc_OACS(c, output, steps);
}

// check_ACS_acceptable of `set`; recorded with the figures of its two parts.
bool acceptable(const DecisionContext& c, ModeSet set, DerivedSet which,
                DecisionSteps* steps) {
  // Both routes must give the same answer, or asking for steps would change the verdict.
  if (steps == nullptr) return check_ACS_acceptable(c, set) == 1;
  Acceptability a = assess_ACS(c.l_ACS, c.d_ACS, set, no_HR_AMR(c));
  add_step(*steps, {.kind = StepKind::acceptable,
                    .choice = choice_of(which),
                    .set = set,
                    .first = c.l_ACS,
                    .second = c.d_ACS,
                    .count = no_HR_AMR(c),
                    .holds = a.acceptable,
                    .checks = static_cast<std::uint8_t>(
                        (a.lowest_passes ? kLowestPasses : 0u) |
                        (a.highest_passes ? kHighestPasses : 0u) |
                        (a.held_to_both_acs ? kLowestHeldToBothAcs : 0u)),
                    .lowest = a.lowest,
                    .lowest_limit = a.lowest_limit,
                    .highest = a.highest,
                    .highest_limit = a.highest_limit});
  return a.acceptable;
}

// The result comes from check_FR_HR_matching alone; the rest finds the reason to record for it.
bool fr_hr_matching(const DecisionContext& c, DecisionSteps* steps) {
  bool result = check_FR_HR_matching(c) == 1;
  if (steps != nullptr) {
    FrHrMatching why = FrHrMatching::checked;
    if (!is_FR_HR_pair(c.l_Type, c.d_Type)) {
      why = FrHrMatching::not_an_fr_hr_pair;
    } else if (c.iACS == 0) {
      why = FrHrMatching::empty_iACS;
    } else {
      // Called for the step it records; its answer is dropped.
      acceptable(c, c.iACS, DerivedSet::iACS, steps);
    }
    add_step(*steps, {.kind = StepKind::fr_hr_matching,
                      .choice = choice_of(why),
                      .set = c.iACS,
                      .holds = result});
  }
  return result;
}

// The tests run from the strongest match to the weakest and the first that holds wins. Equal ACS
// of 0x95 therefore end here even when oACS came out as 0x4D.
Verdict decide_narrow_band(DecisionContext& c, Output& output,
                           DecisionSteps* steps) {
  find_common_sets(c, output, steps);
  record(steps, {.kind = StepKind::same_acs,
                 .first = c.l_ACS,
                 .second = c.d_ACS,
                 .holds = c.l_ACS == c.d_ACS});
  if (c.l_ACS == c.d_ACS) {
    mark_deciding(steps);
    return Verdict::same_acs;
  }
  if (fr_hr_matching(c, steps)) {
    mark_deciding(steps);
    return Verdict::fr_hr_matching;
  }
  // From here on oACS must be usable. If it is not, a side that can adapt still leaves mismatch
  // resolution open; with both flags at 0 nothing can change.
  if (!acceptable(c, c.oACS, DerivedSet::oACS, steps)) {
    mark_deciding(steps);
    return c.l_OM != 0 || c.d_OM != 0 ? Verdict::mismatch_resolution
                                      : Verdict::various_reasons;
  }
  record(steps, {.kind = StepKind::same_iacs_oacs,
                 .first = c.iACS,
                 .second = c.oACS,
                 .holds = c.iACS == c.oACS});
  if (c.iACS == c.oACS) {
    mark_deciding(steps);
    return Verdict::immediate_on_iACS;
  }
  // iACS 0x15 under oACS 0x95 is a lower part, so TFO starts at once and is optimised later. An
  // empty iACS under 0x84 is not, so the change to oACS must come first.
  int lower = is_lower_part(c.iACS, c.oACS);
  record(steps, {.kind = StepKind::lower_part,
                 .first = c.iACS,
                 .second = c.oACS,
                 .holds = lower == 1,
                 .decides = true});
  return lower == 1 ? Verdict::optimisation_to_oACS : Verdict::change_to_oACS;
}

// The verdicts for a single-mode pair of which exactly one side can adapt.
struct OneSideAdapts {
  Adaptation adapting;
  // Chosen whenever the fixed side's ACS does not hold exactly one mode.
  Verdict fixed_side_has_more_modes;
  Verdict can_adapt;
  Verdict no_common_mode;
};

constexpr OneSideAdapts kLocalAdapts = {
    Adaptation::local,
    Verdict::single_mode_distant_has_more_modes,
    Verdict::single_mode_local_adapts,
    Verdict::single_mode_local_no_common_mode,
};

constexpr OneSideAdapts kDistantAdapts = {
    Adaptation::distant,
    Verdict::single_mode_local_has_more_modes,
    Verdict::single_mode_distant_adapts,
    Verdict::single_mode_distant_no_common_mode,
};

// The adapting side can take the fixed side's one mode when its SCS holds
// it; iACS is then that mode.
Verdict decide_one_side_adapts(DecisionContext& c, ModeSet fixed_acs,
                               ModeSet adapting_scs,
                               const OneSideAdapts& verdicts,
                               DecisionSteps* steps) {
  record(steps, {.kind = StepKind::fixed_side_modes,
                 .choice = choice_of(verdicts.adapting),
                 .set = fixed_acs,
                 .holds = count_modes(fixed_acs) == 1});
  // Returns before iACS is replaced, so the intersection of both ACS stays in the record for the
  // report.
  if (count_modes(fixed_acs) != 1) {
    mark_deciding(steps);
    return verdicts.fixed_side_has_more_modes;
  }
  ModeSet earlier = c.iACS;
  // Uses the SCS of the adapting side, not its ACS: with ACS 0x10, SCS 0x14 and a fixed mode 0x04
  // the ACS share nothing, but the SCS yields 0x04.
  c.iACS = adapting_scs & fixed_acs;
  record(steps, {.kind = StepKind::adapted_mode,
                 .choice = choice_of(verdicts.adapting),
                 .set = c.iACS,
                 .first = adapting_scs,
                 .second = fixed_acs,
                 .holds = count_modes(c.iACS) == 1,
                 .decides = true,
                 .replaced = earlier});
  return count_modes(c.iACS) == 1 ? verdicts.can_adapt
                                  : verdicts.no_common_mode;
}

Verdict decide_single_mode(DecisionContext& c, Output& output,
                           DecisionSteps* steps) {
  find_common_sets(c, output, steps);
  ModeSet common_sets_iACS = c.iACS;
  // Replaces the iACS of calc_common_sets by the plain intersection; the earlier value survives
  // only in the step.
  c.iACS = c.l_ACS & c.d_ACS;
  // One shared mode is not enough, the ACS must also be equal: 0x04 and 0x0D share just 0x04 but
  // fail here.
  bool one_common_mode = count_modes(c.iACS) == 1 && c.l_ACS == c.d_ACS;
  record(steps, {.kind = StepKind::single_mode_acs,
                 .set = c.iACS,
                 .first = c.l_ACS,
                 .second = c.d_ACS,
                 .holds = one_common_mode,
                 .replaced = common_sets_iACS});
  if (one_common_mode || (c.l_OM == 0 && c.d_OM == 0)) mark_deciding(steps);
  if (one_common_mode) return Verdict::single_mode_common;
  if (c.l_OM == 0 && c.d_OM == 0) {
    return Verdict::single_mode_no_side_adapts;
  }
  // Both flags at 0 have already returned, so the local side can adapt here.
  if (c.d_OM == 0) {
    return decide_one_side_adapts(c, c.d_ACS, c.l_SCS, kLocalAdapts, steps);
  }
  if (c.l_OM == 0) {
    return decide_one_side_adapts(c, c.l_ACS, c.d_SCS, kDistantAdapts, steps);
  }
  // The preference list is the single-mode order of the selection without
  // an HR_AMR side.
  ModeSet selected = c.oACS;
  c.cSCS = c.l_SCS & c.d_SCS;
  // Drops the oACS chosen by calc_OACS. It must start at 0, which afterwards means that no listed
  // mode is common.
  c.oACS = 0;
  // The first listed mode in cSCS wins, not the highest: 0xFD gives 0x08, while 0x15 gives 0x10.
  for (ModeSet mode : kNoHrSingleModeOrder) {
    if ((c.cSCS & mode) != 0) {
      c.oACS = mode;
      break;
    }
  }
  record(steps, {.kind = StepKind::preference_list,
                 .set = c.oACS,
                 .first = c.cSCS,
                 .decides = true,
                 .replaced = selected});
  return c.oACS != 0 ? Verdict::single_mode_preferred_mode
                     : Verdict::single_mode_no_mode;
}

Verdict decide(DecisionContext& c, Output& output, DecisionSteps* steps) {
  Branch branch = value_of_pair(kBranches, c.l_Type, c.d_Type);
  record(steps, {.kind = StepKind::branch,
                 .choice = choice_of(branch),
                 .first = static_cast<std::uint8_t>(c.l_Type),
                 .second = static_cast<std::uint8_t>(c.d_Type)});
  switch (branch) {
    case Branch::fixed_wideband:
      return decide_fixed_wideband(c, steps);
    case Branch::adaptive_wideband:
      return decide_adaptive_wideband(c, steps);
    case Branch::narrow_band:
      return decide_narrow_band(c, output, steps);
    case Branch::single_mode:
      return decide_single_mode(c, output, steps);
    case Branch::identical_gsm:
      // The three sets keep the values they came in with, as in the not_possible case.
      mark_deciding(steps);
      return Verdict::gsm_immediate;
    case Branch::not_possible:
      break;
  }
  mark_deciding(steps);
  return Verdict::not_possible;
}

}  // namespace

Verdict decide_TFO(DecisionContext& context, Output& output,
                   DecisionSteps* steps) {
  // Must finish before write_verdict, so that text written during the decision precedes the
  // verdict.
  Verdict verdict = decide(context, output, steps);
  record(steps, {.kind = StepKind::verdict, .choice = choice_of(verdict)});
  write_verdict(output, verdict);
  return verdict;
}

}  // namespace tfo
