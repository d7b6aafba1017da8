#include "api/type_variants.h"

#include <string>

#include "config/codec_names.h"
#include "config/preferred_config.h"

namespace tfo {
namespace {

// Adds `config` to `variants` when the console takes it. Returns whether it
// did.
bool add_if_taken(std::vector<SideVariant>& variants, const SideConfig& start,
                  const SideConfig& config, Side which) {
  SideVariant variant{config, {}, {}};
  if (!take_side(config, which, variant.record)) return false;
  describe_type_change(side_name(which), start, config, variant.change);
  variants.push_back(std::move(variant));
  return true;
}

// `config`, given by preferred configuration `number` of its type: by the
// number where the line can have it, else by the sets it stands for.
void add_preferred(std::vector<SideVariant>& variants, const SideConfig& start,
                   SideConfig config, int number, bool as_number, Side which) {
  config.given = Given::number;
  config.number = number;
  if (as_number) {
    add_if_taken(variants, start, config, which);
    return;
  }
  SideRecord record;
  if (!take_side(config, which, record)) return;
  // Written out as sets, the side keeps the number for the change's words.
  config.given = Given::explicit_sets;
  config.ACS = record.ACS;
  config.SCS = record.SCS;
  config.MACS = record.MACS;
  config.OM = record.OM != 0;
  add_if_taken(variants, start, config, which);
}

}  // namespace

std::vector<SideVariant> type_variants(const SideConfig& side, Side which,
                                       bool numbered_local) {
  std::vector<SideVariant> variants;
  // Only the distant side of a line of two explicit sides has no form of
  // its own by number.
  const bool as_number = which == Side::local || numbered_local;
  for (int type = 0; type < kCodecTypeCount; ++type) {
    if (type == static_cast<int>(side.type)) continue;
    SideConfig config = side;
    config.type = static_cast<Codec>(type);
    config.type_name = without_padding(kTypeNames.at(type));
    if (add_if_taken(variants, side, config, which)) continue;
    for (int number = 0; number < kPreferredNumbers; ++number) {
      add_preferred(variants, side, config, number, as_number, which);
    }
  }
  return variants;
}

}  // namespace tfo
