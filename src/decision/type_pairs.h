#ifndef TFO_DECISION_TYPE_PAIRS_H
#define TFO_DECISION_TYPE_PAIRS_H

#include <algorithm>
#include <initializer_list>

#include "config/codec_type.h"

namespace tfo {

// Membership of a codec type in an explicit list of types. The decision and
// the report choose by (local, distant) pairs of listed types, never by
// ranges of type values.
constexpr bool is_one_of(CodecType type,
                         std::initializer_list<CodecType> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The four narrow-band types that are all compatible with each other.
constexpr std::initializer_list<CodecType> kMutualAmrTypes = {
    HR_AMR, FR_AMR, UMTS_AMR_2, OHR_AMR};

constexpr std::initializer_list<CodecType> kWidebandTypes = {
    FR_AMR_WB, OHR_AMR_WB, OFR_AMR_WB, UMTS_AMR_WB};

// The wideband types that may adapt their configuration.
constexpr std::initializer_list<CodecType> kAdaptiveWidebandTypes = {
    OFR_AMR_WB, UMTS_AMR_WB};

constexpr bool is_umts_amr_with_umts_amr_2(CodecType l, CodecType d) {
  return (l == UMTS_AMR && d == UMTS_AMR_2) ||
         (l == UMTS_AMR_2 && d == UMTS_AMR);
}

}  // namespace tfo

#endif
