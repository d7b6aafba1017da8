#include "config/explicit_side.h"

#include "config/mode_set.h"

namespace tfo {
namespace {

// The messages of one side, in the order of the checks.
struct SideMessages {
  std::string_view acs_length;
  std::string_view scs_length;
  std::string_view macs_above_4;
  std::string_view macs_range;
  std::string_view om;
  std::string_view acs_in_scs;
  std::string_view acs_count;
  std::string_view hr_high_modes;
};

constexpr SideMessages kLocalMessages = {
    "\a\aERROR: l_ACS not 8 chars long\n",
    "\a\aERROR: l_SCS not 8 chars long\n",
    "\a\aERROR: l_MACS bigger than 4\n",
    "\a\aERROR: l_MACS not between 1 and 8\n",
    "\a\aERROR: l_OM not 'y' or 'n'\n",
    "\a\aERROR: l_ACS not in l_SCS\n",
    "\a\aERROR: More modes in l_ACS than what l_MACS allows \n",
    "\a\aERROR: Highest two AMR modes not allowed in local HR_AMR:\n",
};

constexpr SideMessages kDistantMessages = {
    "\a\aERROR: d_ACS not 8 chars long\n",
    "\a\aERROR: d_SCS not 8 chars long\n",
    "\a\aERROR: d_MACS bigger than 4\n",
    "\a\aERROR: d_MACS not between 1 and 8\n",
    "\a\aERROR: d_OM not 'y' or 'n'\n",
    "\a\aERROR: d_ACS not in d_SCS\n",
    "\a\aERROR: More modes in d_ACS than what d_MACS allows \n",
    "\a\aERROR: Highest two AMR modes not allowed in distant HR_AMR:\n",
};

constexpr ModeSet kHighestTwoModes = kMode10_2 | kMode12_2;

bool reject(Output& output, std::string_view message) {
  write_err(output, message);
  return false;
}

}  // namespace

bool check_explicit_side(Side side, const ExplicitSide& given,
                         DecisionContext& context, Output& output) {
  if (!is_narrow_band_amr(given.type)) return true;
  const SideMessages& messages =
      side == Side::local ? kLocalMessages : kDistantMessages;
  ModeSet& acs = side == Side::local ? context.l_ACS : context.d_ACS;
  ModeSet& scs = side == Side::local ? context.l_SCS : context.d_SCS;
  std::int32_t& macs = side == Side::local ? context.l_MACS : context.d_MACS;
  std::int32_t& om = side == Side::local ? context.l_OM : context.d_OM;

  acs = parse_mode_string(given.acs_text);
  if (acs == 0) return reject(output, messages.acs_length);
  scs = parse_mode_string(given.scs_text);
  if (scs == 0) return reject(output, messages.scs_length);
  bool full_rate_limit =
      given.type == FR_AMR || given.type == HR_AMR || given.type == OHR_AMR;
  if (full_rate_limit && given.macs > 4) {
    return reject(output, messages.macs_above_4);
  }
  if (given.macs < 1 || given.macs > 8) {
    return reject(output, messages.macs_range);
  }
  macs = given.macs;
  if (given.om == 'y') {
    om = 1;
  } else if (given.om == 'n') {
    om = 0;
  } else {
    return reject(output, messages.om);
  }
  if (!is_subset(acs, scs)) return reject(output, messages.acs_in_scs);
  if (count_modes(acs) > macs) return reject(output, messages.acs_count);
  if (given.type == HR_AMR && ((acs | scs) & kHighestTwoModes) != 0) {
    return reject(output, messages.hr_high_modes);
  }
  return true;
}

void complete_gsm_sides(DecisionContext& context) {
  if (is_gsm(context.l_Type)) {
    context.l_ACS = 0;
    context.l_SCS = 0;
    context.l_OM = 0;
    context.l_MACS = 1;
  }
  if (is_gsm(context.d_Type)) {
    context.d_ACS = 0;
    context.d_SCS = 0;
    context.d_OM = 0;
    context.d_MACS = 1;
  }
}

}  // namespace tfo
