#include "api/type_variants.h"

#include <string>

#include "config/codec_names.h"
#include "config/codec_type.h"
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

bool same_sets(const SideConfig& a, const SideConfig& b) {
  return a.ACS == b.ACS && a.SCS == b.SCS && a.MACS == b.MACS && a.OM == b.OM;
}

// `config`, given by preferred configuration `number` of its type: by the
// number where the line can have it, else by the sets it stands for, unless
// those are `carried`'s (when `carried` is not null).
void add_preferred(std::vector<SideVariant>& variants, const SideConfig& start,
                   SideConfig config, int number, bool as_number,
                   const SideConfig* carried, Side which) {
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
  if (carried != nullptr && same_sets(config, *carried)) return;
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
    const bool gsm = is_gsm(static_cast<CodecType>(type));
    // A side given by number carries its number over as one of the type's
    // preferred configurations.
    bool carried = false;
    if (side.given == Given::explicit_sets || gsm) {
      carried = add_if_taken(variants, side, config, which);
    }
    if (gsm && carried) continue;
    const SideConfig* kept =
        carried && side.given == Given::explicit_sets ? &config : nullptr;
    for (int number = 0; number < kPreferredNumbers; ++number) {
      const std::size_t before = variants.size();
      add_preferred(variants, side, config, number, as_number, kept, which);
      // One configuration of a GSM type is all there is.
      if (gsm && variants.size() > before) break;
    }
  }
  return variants;
}

}  // namespace tfo
