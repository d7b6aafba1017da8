#ifndef TFO_DECISION_TYPE_PAIRS_H
#define TFO_DECISION_TYPE_PAIRS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "config/codec_type.h"

namespace tfo {

static_assert(kCodecTypeCount <= 32, "a TypeList holds a type in a bit of 32");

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

inline constexpr auto kTypeCount = static_cast<std::size_t>(kCodecTypeCount);

// A value for every (local, distant) pair of codec types, chosen when
// compiling: one load in place of the tests of the lists, whose branches
// the machine cannot foresee on cases of mixed types.
template <typename Value>
struct PairTable {
  std::array<Value, kTypeCount * kTypeCount> values{};
  Value out_of_range{};  // for a type beyond the twelve
};

template <typename Value, typename Choose>
constexpr PairTable<Value> pair_table(Choose choose, Value out_of_range) {
  PairTable<Value> table{};
  for (std::size_t l = 0; l < kTypeCount; ++l) {
    for (std::size_t d = 0; d < kTypeCount; ++d) {
      table.values.at(l * kTypeCount + d) =
          choose(static_cast<CodecType>(l), static_cast<CodecType>(d));
    }
  }
  table.out_of_range = out_of_range;
  return table;
}

template <typename Value>
constexpr Value value_of_pair(const PairTable<Value>& table, CodecType l,
                              CodecType d) {
  auto local = static_cast<std::uint32_t>(l);
  auto distant = static_cast<std::uint32_t>(d);
  if (local >= kTypeCount || distant >= kTypeCount) return table.out_of_range;
  return table.values[local * kTypeCount + distant];
}

}  // namespace tfo

#endif
