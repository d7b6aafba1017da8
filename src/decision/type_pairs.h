#ifndef TFO_DECISION_TYPE_PAIRS_H
#define TFO_DECISION_TYPE_PAIRS_H

#include <cstdint>
#include <initializer_list>

#include "config/codec_type.h"

namespace tfo {

// An explicit list of codec types, held as one bit per type. The decision
// and the report choose by (local, distant) pairs of listed types, never by
// ranges of type values.
struct TypeList {
  std::uint32_t bits = 0;

  constexpr TypeList(std::initializer_list<CodecType> types) {
    for (CodecType type : types) bits |= std::uint32_t{1} << type;
  }
};

// Membership of a codec type in a list.
constexpr bool is_one_of(CodecType type, TypeList list) {
  auto bit = static_cast<std::uint32_t>(type);
  return bit < 32 && ((list.bits >> bit) & 1u) != 0;
}

// The four narrow-band types that are all compatible with each other.
constexpr TypeList kMutualAmrTypes = {HR_AMR, FR_AMR, UMTS_AMR_2, OHR_AMR};

constexpr TypeList kWidebandTypes = {FR_AMR_WB, OHR_AMR_WB, OFR_AMR_WB,
                                     UMTS_AMR_WB};

// The wideband types that may adapt their configuration.
constexpr TypeList kAdaptiveWidebandTypes = {OFR_AMR_WB, UMTS_AMR_WB};

constexpr bool is_umts_amr_with_umts_amr_2(CodecType l, CodecType d) {
  return (l == UMTS_AMR && d == UMTS_AMR_2) ||
         (l == UMTS_AMR_2 && d == UMTS_AMR);
}

}  // namespace tfo

#endif
