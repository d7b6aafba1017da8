#include "api/side_variants.h"

#include "config/codec_type.h"
#include "config/mode_set.h"

namespace tfo {
namespace {

constexpr int kPreferredNumbers = 16;

}  // namespace

std::vector<SideConfig> side_variants(const SideConfig& side) {
  std::vector<SideConfig> variants;
  if (is_gsm(static_cast<CodecType>(side.type))) return variants;
  if (side.given == Given::number) {
    for (int number = 0; number < kPreferredNumbers; ++number) {
      if (number == side.number) continue;
      variants.push_back(side);
      variants.back().number = number;
    }
    return variants;
  }
  for (bool OM : {side.OM, !side.OM}) {
    for (unsigned set = 1; set <= 0xFF; ++set) {
      const auto ACS = static_cast<ModeSet>(set);
      if (!is_subset(ACS, side.SCS) || count_modes(ACS) > side.MACS) continue;
      if (ACS == side.ACS && OM == side.OM) continue;
      variants.push_back(side);
      variants.back().ACS = ACS;
      variants.back().OM = OM;
    }
  }
  return variants;
}

}  // namespace tfo
