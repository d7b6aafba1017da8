#ifndef TFO_CONFIG_CODEC_INPUT_NAMES_H
#define TFO_CONFIG_CODEC_INPUT_NAMES_H

#include <string_view>

#include "config/codec_type.h"

namespace tfo {

// The names of the codec types as typed on input.
struct InputName {
  std::string_view name;
  CodecType type;
  bool narrow_band;  // accepted for a side given explicitly
};

inline constexpr InputName kInputNames[] = {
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

}  // namespace tfo

#endif
