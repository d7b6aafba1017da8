#ifndef TFO_CONFIG_CODEC_TYPE_H
#define TFO_CONFIG_CODEC_TYPE_H

#include <cstdint>

namespace tfo {

// The twelve speech codec types. The values are fixed: the decision and the
// report test explicit (local, distant) pairs of them and the preferred
// configurations are chosen by them.
enum CodecType : std::int32_t {
  // Narrow-band adaptive multi-rate types.
  HR_AMR = 0,
  FR_AMR = 1,
  UMTS_AMR = 2,
  UMTS_AMR_2 = 3,
  OHR_AMR = 4,
  // Wideband adaptive multi-rate types.
  FR_AMR_WB = 5,
  OHR_AMR_WB = 6,
  OFR_AMR_WB = 7,
  UMTS_AMR_WB = 8,
  // Single-codec GSM types without modes.
  GSM_EFR = 9,
  GSM_FR = 10,
  GSM_HR = 11,
};

inline constexpr int kCodecTypeCount = 12;

// True for the five narrow-band AMR types, whose sides may be given
// explicitly and whose sets use all eight mode bits.
constexpr bool is_narrow_band_amr(CodecType type) {
  return type == HR_AMR || type == FR_AMR || type == UMTS_AMR ||
         type == UMTS_AMR_2 || type == OHR_AMR;
}

constexpr bool is_gsm(CodecType type) {
  return type == GSM_EFR || type == GSM_FR || type == GSM_HR;
}

}  // namespace tfo

#endif
