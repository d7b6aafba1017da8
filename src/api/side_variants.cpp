/*
 * Turns a described side into the record a decision reads, and lists the other configurations its
 * codec type could take. A candidate is a copy of the starting side with its number, or its ACS
 * and OM, changed, and is kept only if take_side accepts it. Each check fills a fresh
 * DecisionContext, so candidates cannot affect one another.
 */
#include "api/side_variants.h"

#include "api/config_line.h"
#include "config/codec_lookup.h"
#include "config/explicit_side.h"
#include "config/preferred_config.h"

namespace tfo {
namespace {

SideRecord record_of(DecisionContext& context, Side which) {
  SideFields side = side_fields(context, which);
  return {side.type, side.ACS, side.SCS, side.MACS, side.OM};
}

// Adds `config` to `variants` when the console takes it.
void add_if_taken(std::vector<SideVariant>& variants, const SideConfig& start,
                  const SideConfig& config, Side which) {
  SideVariant variant{config, {}, {}};
  if (!take_side(config, which, variant.record)) return;
  describe_side_change(side_name(which), start, config, variant.change);
  variants.push_back(std::move(variant));
}

}  // namespace

std::string_view side_name(Side which) {
  return which == Side::local ? "local" : "distant";
}

bool take_side(const SideConfig& config, Side which, SideRecord& record) {
  DecisionContext context;
  const auto type = static_cast<CodecType>(config.type);
  side_fields(context, which).type = type;
  if (config.given == Given::number) {
    // An empty result means the number was accepted.
    if (!expand_preferred_config(type, config.number, which, context).empty()) {
      return false;
    }
  } else {
    // An explicit side takes the names of the narrow-band and GSM types only.
    CodecType named = type;
    if (!lookup_codec_type(config.type_name, NameSet::narrow_band, named)) {
      return false;
    }
    const std::string acs = mode_set_text(config.ACS);
    const std::string scs = mode_set_text(config.SCS);
    const ExplicitSide given{type, acs, scs, config.MACS,
                             config.OM ? 'y' : 'n'};
    if (!check_explicit_side(which, given, context).empty()) return false;
    // Has to run before record_of, which copies the fields as they stand.
    complete_gsm_sides(context);
  }
  // Reached only on success, so a refused side leaves the caller's record untouched.
  record = record_of(context, which);
  return true;
}

void put_side(DecisionContext& context, Side which, const SideRecord& record) {
  // The fields refer into `context`, so assigning through this const view changes the context
  // itself.
  const SideFields side = side_fields(context, which);
  side.type = record.type;
  side.ACS = record.ACS;
  side.SCS = record.SCS;
  side.MACS = record.MACS;
  side.OM = record.OM;
}

SideVariant own_side(const SideConfig& side, Side which) {
  SideVariant own{side, {}, {}};
  take_side(side, which, own.record);
  return own;
}

std::vector<SideVariant> side_variants(const SideConfig& side, Side which) {
  std::vector<SideVariant> variants;
  if (is_gsm(static_cast<CodecType>(side.type))) return variants;
  if (side.given == Given::number) {
    for (int number = 0; number < kPreferredNumbers; ++number) {
      if (number == side.number) continue;
      SideConfig config = side;
      config.number = number;
      add_if_taken(variants, side, config, which);
    }
    return variants;
  }
  // The side's own OM goes first, so variants that keep it precede those that flip it.
  for (bool OM : {side.OM, !side.OM}) {
    for (unsigned set = 1; set <= 0xFF; ++set) {
      const auto ACS = static_cast<ModeSet>(set);
      // With four modes in SCS and a MACS of 2, four single modes and six pairs pass for each OM:
      // 20 in all, or 19 candidates once the starting configuration is skipped below.
      if (!is_subset(ACS, side.SCS) || count_modes(ACS) > side.MACS) continue;
      if (ACS == side.ACS && OM == side.OM) continue;
      SideConfig config = side;
      config.ACS = ACS;
      config.OM = OM;
      add_if_taken(variants, side, config, which);
    }
  }
  return variants;
}

}  // namespace tfo
