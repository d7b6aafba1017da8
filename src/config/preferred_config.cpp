#include "config/preferred_config.h"

#include <array>
#include <cstdint>

namespace tfo {
namespace {

struct SideConfig {
  ModeSet acs;
  ModeSet scs;
  std::int32_t macs;
  std::int32_t om;
};

// Preferred configurations 0 to 15 of the narrow-band AMR types.
constexpr SideConfig kAmrConfigs[kPreferredNumbers] = {
    {0x01, 0x01, 1, 0}, {0x95, 0x95, 4, 0}, {0x04, 0x04, 1, 0},
    {0x08, 0x08, 1, 0}, {0x10, 0x10, 1, 0}, {0x20, 0x20, 1, 0},
    {0x40, 0x40, 1, 0}, {0x80, 0x80, 1, 0}, {0x05, 0x05, 2, 0},
    {0x0D, 0x0D, 3, 0}, {0x1D, 0x1D, 4, 0}, {0x1D, 0xFD, 4, 1},
    {0x4D, 0x4D, 4, 0}, {0x4D, 0xFD, 4, 1}, {0xA5, 0xA5, 4, 0},
    {0xA5, 0xFD, 4, 1},
};

// Preferred configurations 0 to 5 of OFR_AMR_WB and UMTS_AMR_WB.
constexpr SideConfig kAdaptiveWbConfigs[6] = {
    {0x07, 0x07, 3, 0}, {0x07, 0x1F, 4, 1}, {0x0F, 0x0F, 4, 0},
    {0x0F, 0x1F, 4, 1}, {0x17, 0x17, 4, 0}, {0x17, 0x1F, 4, 1},
};

// HR_AMR carries neither 10.2 nor 12.2: where configuration 1 would give them
// it takes 7.40, 5.90 and 4.75 instead.
constexpr SideConfig kHrAmrConfig1 = {0x15, 0x15, 3, 0};
constexpr SideConfig kFixedWbConfig = {0x07, 0x07, 3, 0};
constexpr SideConfig kGsmConfig = {0x00, 0x00, 1, 0};

// Each side's fields by name, not through side_fields: the parser stores a
// side for every line, and the references cost a dozen instructions there.
void store(const SideConfig& config, Side side, DecisionContext& context) {
  if (side == Side::local) {
    context.l_ACS = config.acs;
    context.l_SCS = config.scs;
    context.l_MACS = config.macs;
    context.l_OM = config.om;
  } else {
    context.d_ACS = config.acs;
    context.d_SCS = config.scs;
    context.d_MACS = config.macs;
    context.d_OM = config.om;
  }
}

constexpr std::string_view kLocalNotAllowed =
    "\a\aERROR in local Codec Type: This Preferred Configuration is not "
    "allowed \n";
constexpr std::string_view kDistantNotAllowed =
    "\a\aERROR in distant Codec Type: This Preferred Configuration is not "
    "allowed \n";

// The configuration that `number` stands for with `type`, if the type
// admits it.
struct Choice {
  SideConfig config{};
  bool allowed = false;
};

constexpr Choice allowed(const SideConfig& config) { return {config, true}; }

constexpr Choice choose_config(CodecType type, std::int32_t number) {
  if (number >= kPreferredNumbers) return {};
  if (type == HR_AMR && (number == 6 || number == 7 || number > 10)) {
    return {};
  }
  if (is_gsm(type)) return allowed(kGsmConfig);
  // No table holds a negative number.
  if (number < 0) return {};

  switch (type) {
    case HR_AMR:
    case FR_AMR:
    case UMTS_AMR:
    case UMTS_AMR_2:
    case OHR_AMR: {
      const SideConfig& config = kAmrConfigs[number];
      return allowed(type == HR_AMR && config.scs == 0x95 ? kHrAmrConfig1
                                                          : config);
    }
    case FR_AMR_WB:
    case OHR_AMR_WB:
      if (number > 1) return {};
      return allowed(kFixedWbConfig);
    case OFR_AMR_WB:
    case UMTS_AMR_WB:
      if (number > 5) return {};
      return allowed(kAdaptiveWbConfigs[number]);
    case GSM_EFR:
    case GSM_FR:
    case GSM_HR:
      break;
  }
  return {};
}

// The choices of every number for every type, made when compiling: one
// load in place of the tests by type and number, whose branches the machine
// cannot foresee on sides of mixed types.
constexpr auto kChoices = [] {
  std::array<std::array<Choice, kPreferredNumbers>, kCodecTypeCount> choices{};
  for (int type = 0; type < kCodecTypeCount; ++type) {
    for (std::int32_t number = 0; number < kPreferredNumbers; ++number) {
      choices.at(type).at(number) =
          choose_config(static_cast<CodecType>(type), number);
    }
  }
  return choices;
}();

}  // namespace

std::string_view expand_preferred_config(CodecType type, std::int32_t number,
                                         Side side, DecisionContext& context) {
  bool in_table = static_cast<std::uint32_t>(type) < kCodecTypeCount &&
                  static_cast<std::uint32_t>(number) < kPreferredNumbers;
  Choice choice =
      in_table ? kChoices[type][number] : choose_config(type, number);
  if (!choice.allowed) {
    return side == Side::local ? kLocalNotAllowed : kDistantNotAllowed;
  }
  store(choice.config, side, context);
  return {};
}

}  // namespace tfo
