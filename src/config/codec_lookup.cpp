#include "config/codec_lookup.h"

namespace tfo {
namespace {

struct InputName {
  std::string_view name;
  CodecType type;
  bool narrow_band;  // accepted for a side given explicitly
};

constexpr InputName kInputNames[] = {
    {"HR_AMR", HR_AMR, true},
    {"FR_AMR", FR_AMR, true},
    {"UMTS_AMR", UMTS_AMR, true},
    {"UMTS_AMR_2", UMTS_AMR_2, true},
    {"UMTS_AMR2", UMTS_AMR_2, true},
    {"OHR_AMR", OHR_AMR, true},
    {"FR_AMR-WB", FR_AMR_WB, false},
    {"FR_AMR_WB", FR_AMR_WB, false},
    {"OHR_AMR-WB", OHR_AMR_WB, false},
    {"OHR_AMR_WB", OHR_AMR_WB, false},
    {"OFR_AMR-WB", OFR_AMR_WB, false},
    {"OFR_AMR_WB", OFR_AMR_WB, false},
    {"UMTS_AMR-WB", UMTS_AMR_WB, false},
    {"UMTS_AMR_WB", UMTS_AMR_WB, false},
    {"GSM_EFR", GSM_EFR, true},
    {"GSM_FR", GSM_FR, true},
    {"GSM_HR", GSM_HR, true},
};

}  // namespace

bool lookup_codec_type(std::string_view name, NameSet names, CodecType& type) {
  for (const InputName& entry : kInputNames) {
    if (entry.name != name) continue;
    if (names == NameSet::narrow_band && !entry.narrow_band) return false;
    type = entry.type;
    return true;
  }
  return false;
}

}  // namespace tfo
