#include "decision/type_pairs.h"

#include <gtest/gtest.h>

#include <string>

#include "decision/decide_tfo.h"
#include "decision_expectations.h"
#include "decision_records.h"
#include "memory_io.h"

namespace tfo {
namespace {

// The decision's lists against the families: a type added to a family and
// forgotten in the list that chooses its branch fails here.
TEST(TypePairs, ListsHoldTheTypesOfTheirFamilies) {
  struct Row {
    const char* name;
    TypeList list;
    TypeList also;  // types of the family that meet only some of the list
    CodecFamily family;
  };
  const Row rows[] = {
      {"wideband", kWidebandTypes, {}, CodecFamily::wideband},
      {"adaptive wideband",
       kAdaptiveWidebandTypes,
       {FR_AMR_WB, OHR_AMR_WB},
       CodecFamily::wideband},
      {"narrow-band", kMutualAmrTypes, {UMTS_AMR}, CodecFamily::amr},
  };
  for (const Row& row : rows) {
    for (int value = 0; value < kCodecTypeCount; ++value) {
      auto type = static_cast<CodecType>(value);
      SCOPED_TRACE(std::string(row.name) + ", type " + std::to_string(value));
      EXPECT_EQ(is_one_of(type, row.list) || is_one_of(type, row.also),
                family_of(type) == row.family);
      EXPECT_FALSE(is_one_of(type, row.list) && is_one_of(type, row.also));
    }
  }
}

// Every type can meet its own kind: on preferred configuration 0 on both
// sides the decision chooses a branch that leads to TFO, as the expected
// branches do.
TEST(TypePairs, EveryTypeMeetsItself) {
  for (int value = 0; value < kCodecTypeCount; ++value) {
    auto type = static_cast<CodecType>(value);
    SCOPED_TRACE(value);
    testing::Captured captured;
    auto output = testing::capture_output(captured);
    DecisionContext context;
    ASSERT_TRUE(testing::both_sides_preferred(type, 0, context));
    decide_TFO(context, *output);
    testing::flushed(*output, captured);
    EXPECT_EQ(captured.err, "");
    EXPECT_NE(captured.out, "TFO is not possible\n\n");
    EXPECT_NE(testing::expected_branch(type, type),
              testing::Branch::not_possible);
  }
}

}  // namespace
}  // namespace tfo
