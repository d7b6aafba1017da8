#include "config/codec_type.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "config/codec_lookup.h"
#include "config/codec_names.h"
#include "decision_records.h"

namespace tfo {
namespace {

// What a side of each family holds: the modes its sets may use, and whether
// it may be given explicitly.
struct FamilyShape {
  CodecFamily family;
  ModeSet modes;
  bool explicit_sides;  // whose input names an explicit side accepts
};

constexpr FamilyShape kShapes[] = {
    {CodecFamily::amr, 0xFF, true},
    {CodecFamily::wideband, 0x1F, false},
    {CodecFamily::gsm, 0x00, true},
};

const FamilyShape* shape_of(CodecFamily family) {
  for (const FamilyShape& shape : kShapes) {
    if (shape.family == family) return &shape;
  }
  return nullptr;
}

std::string_view unpadded(std::string_view name) {
  return name.substr(0, name.find(' '));
}

// Each type added to CodecType is known to every table of the
// configuration: its printed name is an input name that finds it, an
// explicit side takes it as its family does, and its preferred
// configuration 0 expands into sets of its family's modes.
TEST(CodecTypes, EveryTypeIsKnownToEveryTable) {
  for (int value = 0; value < kCodecTypeCount; ++value) {
    auto type = static_cast<CodecType>(value);
    std::string_view name = unpadded(kTypeNames[value]);
    SCOPED_TRACE(std::string(name));
    const FamilyShape* shape = shape_of(family_of(type));
    ASSERT_NE(shape, nullptr) << "no family";

    CodecType found = GSM_HR;
    ASSERT_TRUE(lookup_codec_type(name, NameSet::full, found));
    EXPECT_EQ(found, type);
    EXPECT_EQ(lookup_codec_type(name, NameSet::narrow_band, found),
              shape->explicit_sides);

    DecisionContext context;
    ASSERT_TRUE(testing::both_sides_preferred(type, 0, context));
    EXPECT_EQ(context.l_SCS & ~shape->modes, 0);
    EXPECT_EQ(context.l_ACS & ~context.l_SCS, 0);
    EXPECT_EQ(context.l_ACS != 0, shape->modes != 0);
    EXPECT_EQ(context.d_ACS, context.l_ACS);
    EXPECT_EQ(context.d_SCS, context.l_SCS);
  }
}

TEST(CodecTypes, ValuesBeyondTheTwelveHaveNoFamily) {
  for (int value : {-1, kCodecTypeCount, 255}) {
    SCOPED_TRACE(value);
    auto type = static_cast<CodecType>(value);
    EXPECT_EQ(family_of(type), CodecFamily::none);
    EXPECT_FALSE(is_narrow_band_amr(type));
    EXPECT_FALSE(is_gsm(type));
  }
}

}  // namespace
}  // namespace tfo
