#include "decision/decide_tfo.h"

#include "decision/acs_checks.h"
#include "decision/common_sets.h"
#include "decision/optimised_acs.h"
#include "decision/type_pairs.h"

namespace tfo {
namespace {

// The three lowest wideband modes 6.60, 8.85 and 12.65, held by every
// wideband ACS.
constexpr ModeSet kWidebandBaseModes = 0x07;
constexpr ModeSet kAllWidebandModes = 0x1F;

enum class Branch {
  fixed_wideband,     // WF: both AMR-WB, one of them cannot adapt
  adaptive_wideband,  // WA: OFR_AMR_WB or UMTS_AMR_WB on both sides
  narrow_band,        // NB
  single_mode,        // SM: UMTS_AMR with UMTS_AMR_2
  identical_gsm,      // GS
  not_possible,       // NT: every other pair
};

constexpr Branch choose_branch(CodecType l, CodecType d) {
  if (is_one_of(l, kWidebandTypes) && is_one_of(d, kWidebandTypes)) {
    return is_one_of(l, kAdaptiveWidebandTypes) &&
                   is_one_of(d, kAdaptiveWidebandTypes)
               ? Branch::adaptive_wideband
               : Branch::fixed_wideband;
  }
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

void decide_fixed_wideband(DecisionContext& c, Output& output) {
  c.iACS = kWidebandBaseModes;
  c.cSCS = kWidebandBaseModes;
  c.oACS = kWidebandBaseModes;
  write_out(output, "Immediate TFO - no Modification necessary\n");
}

void decide_adaptive_wideband(DecisionContext& c, Output& output) {
  constexpr std::string_view kNoModification = "- no Modification necessary\n";
  constexpr std::string_view kModifyLocal =
      "- then Modification of local Configuration\n";
  constexpr std::string_view kModifyDistant =
      "- then Modification of distant Configuration\n";

  write_out(output, "Immediate TFO ");
  c.iACS = c.l_ACS & c.d_ACS;
  c.cSCS = c.l_SCS & c.d_SCS;
  if (c.iACS > kWidebandBaseModes) {
    c.oACS = c.iACS;
    write_out(output, kNoModification);
  } else if (c.l_OM == 0 && c.d_OM == 0) {
    c.oACS = kWidebandBaseModes;
    write_out(output, kNoModification);
  } else if (c.d_OM == 0) {
    c.oACS = c.d_ACS;
    write_out(output, kModifyLocal);
  } else if (c.l_OM == 0) {
    c.oACS = c.l_ACS;
    write_out(output, kModifyDistant);
  } else if (c.cSCS == kAllWidebandModes && c.l_ACS > c.d_ACS) {
    c.oACS = c.l_ACS;
    write_out(output, kModifyDistant);
  } else if (c.cSCS == kAllWidebandModes && c.d_ACS > c.l_ACS) {
    c.oACS = c.d_ACS;
    write_out(output, kModifyLocal);
  } else {
    // Both may modify but neither ACS is the greater, or not every wideband
    // mode is common: stay on what both already have.
    c.oACS = c.iACS;
    write_out(output, kNoModification);
  }
}

void decide_narrow_band(DecisionContext& c, Output& output) {
  calc_common_sets(c);
  calc_OACS(c, output);
  if (c.l_ACS == c.d_ACS) {
    write_out(output, "Immediate TFO on iACS; no further optimisation\n\n");
  } else if (check_FR_HR_matching(c) == 1) {
    write_out(output,
              "Immediate TFO on iACS; FR-HR Matching; no further "
              "optimisation\n\n");
  } else if (check_ACS_acceptable(c, c.oACS) == 0) {
    if (c.l_OM != 0 || c.d_OM != 0) {
      write_out(output,
                "First Codec Mismatch Resolution, then TFO might be "
                "possible.\n");
    } else {
      write_out(output, "TFO not possible for various reasons.\n");
    }
  } else if (c.iACS == c.oACS) {
    write_out(output, "Immediate TFO on iACS\n\n");
  } else if (is_lower_part(c.iACS, c.oACS) == 1) {
    write_out(output,
              "Immediate TFO on iACS, then Codec Mode Optimization to "
              "oACS.\n\n");
  } else {
    write_out(output, "TFO is possible after change to oACS.\n");
  }
}

// The texts for a single-mode pair of which exactly one side can adapt.
struct OneSideAdapts {
  std::string_view fixed_side_has_more_modes;
  std::string_view can_adapt;
  std::string_view no_common_mode;
};

constexpr OneSideAdapts kLocalAdapts = {
    "TFO is not possible: Distant side has more than one mode and can not "
    "adapt\n",
    "TFO is possible after Modification: Local side can adapt to Distant "
    "side\n\n",
    "No common mode\nTFO is not possible\n\n",
};

constexpr OneSideAdapts kDistantAdapts = {
    "TFO is not possible: Local side has more than one mode and can not "
    "adapt\n\n",
    "TFO is possible after Modification: Distant side can adapt to Local "
    "side\n\n",
    "TFO is not possible: No common mode\n\n",
};

// The adapting side can take the fixed side's one mode when its SCS holds
// it; iACS is then that mode.
void decide_one_side_adapts(DecisionContext& c, ModeSet fixed_acs,
                            ModeSet adapting_scs, const OneSideAdapts& texts,
                            Output& output) {
  if (count_modes(fixed_acs) != 1) {
    write_out(output, texts.fixed_side_has_more_modes);
    write_out(output,
              "The case that Rate Control could exclude the higher mode is "
              "not considered!\n\n");
    return;
  }
  c.iACS = adapting_scs & fixed_acs;
  write_out(output,
            count_modes(c.iACS) == 1 ? texts.can_adapt : texts.no_common_mode);
}

void decide_single_mode(DecisionContext& c, Output& output) {
  calc_common_sets(c);
  calc_OACS(c, output);
  write_out(output,
            "Since Dec 2004: UMTS_AMR and UMTS_AMR_2 are only compatible \n"
            "in single mode configurations! \n\n");
  c.iACS = c.l_ACS & c.d_ACS;
  if (count_modes(c.iACS) == 1 && c.l_ACS == c.d_ACS) {
    write_out(output,
              "Immediate TFO: Exactly one mode, common to both sides\n\n");
  } else if (c.l_OM == 0 && c.d_OM == 0) {
    write_out(output,
              "TFO is not possible: No commmon valid Single-Mode "
              "Configuration, no side can adapt\n\n");
  } else if (c.d_OM == 0) {
    decide_one_side_adapts(c, c.d_ACS, c.l_SCS, kLocalAdapts, output);
  } else if (c.l_OM == 0) {
    decide_one_side_adapts(c, c.l_ACS, c.d_SCS, kDistantAdapts, output);
  } else {
    write_out(output,
              "Both sides can adapt, this is the most difficult decision\n");
    write_out(output,
              "Select one mode according to preference list: \n"
              " 6.7  7.4  5.9  5.15  4.75  7.95  10.2  12.2\n");
    constexpr ModeSet kPreference[] = {kMode6_70, kMode7_40, kMode5_90,
                                       kMode5_15, kMode4_75, kMode7_95,
                                       kMode10_2, kMode12_2};
    c.cSCS = c.l_SCS & c.d_SCS;
    c.oACS = 0;
    for (ModeSet mode : kPreference) {
      if ((c.cSCS & mode) != 0) {
        c.oACS = mode;
        break;
      }
    }
    if (c.oACS != 0) {
      write_out(output, "TFO is possible after Modification\n\n");
    } else {
      write_out(output, "TFO is not possible\n\n");
    }
  }
}

}  // namespace

void decide_TFO(DecisionContext& context, Output& output) {
  switch (value_of_pair(kBranches, context.l_Type, context.d_Type)) {
    case Branch::fixed_wideband:
      decide_fixed_wideband(context, output);
      break;
    case Branch::adaptive_wideband:
      decide_adaptive_wideband(context, output);
      break;
    case Branch::narrow_band:
      decide_narrow_band(context, output);
      break;
    case Branch::single_mode:
      decide_single_mode(context, output);
      break;
    case Branch::identical_gsm:
      write_out(output, "Immediate TFO\n\n");
      break;
    case Branch::not_possible:
      write_out(output, "TFO is not possible\n\n");
      break;
  }
}

}  // namespace tfo
