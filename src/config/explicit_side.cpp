#include "config/explicit_side.h"

#include <array>
#include <cstdint>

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

// Per narrow-band type: the largest MACS (4 for FR_AMR, HR_AMR and OHR_AMR)
// and the modes its sets must not hold (the highest two for HR_AMR).
struct TypeLimits {
  std::int32_t macs = 8;
  ModeSet forbidden_modes = 0;
};
constexpr auto kTypeLimits = [] {
  std::array<TypeLimits, kCodecTypeCount> limits{};
  for (CodecType type : {FR_AMR, HR_AMR, OHR_AMR}) limits.at(type).macs = 4;
  limits.at(HR_AMR).forbidden_modes = kHighestTwoModes;
  return limits;
}();

// OM by its character: 1 for 'y', 0 for 'n', kNoOm for any other.
constexpr std::uint8_t kNoOm = 0xFF;
constexpr auto kOmFlags = [] {
  std::array<std::uint8_t, 256> flags{};
  flags.fill(kNoOm);
  flags.at('y') = 1;
  flags.at('n') = 0;
  return flags;
}();

}  // namespace

std::string_view check_explicit_side(Side side, const ExplicitSide& given,
                                     DecisionContext& context) {
  if (!is_narrow_band_amr(given.type)) return {};
  const SideMessages& messages =
      side == Side::local ? kLocalMessages : kDistantMessages;
  const SideFields fields = side_fields(context, side);
  ModeSet& acs = fields.ACS;
  ModeSet& scs = fields.SCS;
  std::int32_t& macs = fields.MACS;
  std::int32_t& om = fields.OM;

  acs = parse_mode_string(given.acs_text);
  if (acs == 0) return messages.acs_length;
  scs = parse_mode_string(given.scs_text);
  if (scs == 0) return messages.scs_length;
  // What depends on the type and on the OM flag comes from tables, so that
  // a side that passes takes no branch the machine could not foresee on
  // sides of mixed types.
  const TypeLimits& limits = kTypeLimits[given.type];
  if (given.macs < 1 || given.macs > limits.macs) {
    return limits.macs == 4 && given.macs > 4 ? messages.macs_above_4
                                              : messages.macs_range;
  }
  macs = given.macs;
  std::uint8_t flag = kOmFlags[static_cast<unsigned char>(given.om)];
  if (flag == kNoOm) return messages.om;
  om = flag;
  if (!is_subset(acs, scs)) return messages.acs_in_scs;
  if (count_modes(acs) > macs) return messages.acs_count;
  if (((acs | scs) & limits.forbidden_modes) != 0) {
    return messages.hr_high_modes;
  }
  return {};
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
