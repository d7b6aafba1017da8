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

// The three families of types. Every type has one; a value beyond the
// twelve has none.
enum class CodecFamily {
  amr,       // narrow-band adaptive multi-rate: eight modes
  wideband,  // wideband adaptive multi-rate (AMR-WB): five modes
  gsm,       // single codec, no modes
  none,
};

// Every enumerator is named, so that a type added above and forgotten here
// is a warning (-Wswitch), an error where warnings are.
constexpr CodecFamily family_of(CodecType type) {
  switch (type) {
    case HR_AMR:
    case FR_AMR:
    case UMTS_AMR:
    case UMTS_AMR_2:
    case OHR_AMR:
      return CodecFamily::amr;
    case FR_AMR_WB:
    case OHR_AMR_WB:
    case OFR_AMR_WB:
    case UMTS_AMR_WB:
      return CodecFamily::wideband;
    case GSM_EFR:
    case GSM_FR:
    case GSM_HR:
      return CodecFamily::gsm;
  }
  return CodecFamily::none;
}

// The count covers exactly the types that have a family: a type added to
// the switch without the count, or the count without the switch, stops the
// compile.
constexpr bool count_matches_families() {
  for (int type = 0; type < kCodecTypeCount; ++type) {
    if (family_of(static_cast<CodecType>(type)) == CodecFamily::none) {
      return false;
    }
  }
  return family_of(static_cast<CodecType>(kCodecTypeCount)) ==
         CodecFamily::none;
}
static_assert(count_matches_families());

// True for the five narrow-band AMR types, whose sides may be given
// explicitly and whose sets use all eight mode bits.
constexpr bool is_narrow_band_amr(CodecType type) {
  return family_of(type) == CodecFamily::amr;
}

constexpr bool is_gsm(CodecType type) {
  return family_of(type) == CodecFamily::gsm;
}

}  // namespace tfo

#endif
