/*
 * Checks the compile-time table of JSON codec type names against the general JSON string writer,
 * and the range and character checks around it.
 */
#include "api/type_name_json.h"

#include <gtest/gtest.h>

#include <string>

#include "api/json_text.h"

namespace tfo {
namespace {

TEST(TypeNameJson, EveryTypeAsTheStringKernelWritesItsName) {
  for (int type = 0; type < kCodecTypeCount; ++type) {
    std::string_view name = without_padding(kTypeNames[type]);
    // Sized to the writer's upper bound first, then cut to the end pointer it returns.
    std::string expected(json_string_bound(name.size()), '\0');
    char* end = write_json_string(expected.data(), name);
    expected.resize(static_cast<std::size_t>(end - expected.data()));
    EXPECT_EQ(type_name_json_text(type), expected) << "type " << type;
  }
}

TEST(TypeNameJson, NoTextForAValueThatIsNoType) {
  // The values just outside both ends of the table, and one far beyond.
  for (int type : {-1, kCodecTypeCount, 255}) {
    EXPECT_TRUE(type_name_json_text(type).empty()) << "value " << type;
  }
}

TEST(TypeNameJson, OnlyBytesThatNeedNoEscapeArePlain) {
  EXPECT_TRUE(plain_in_json("UMTS_AMR-WB"));
  // Space and tilde are the two ends of the accepted range, 0x20 and 0x7e.
  EXPECT_TRUE(plain_in_json(" ~"));
  for (std::string_view name : {"a\"b", "a\\b", "a\tb", "a\x7f", "\xc3\xa9"}) {
    EXPECT_FALSE(plain_in_json(name)) << name;
  }
}

}  // namespace
}  // namespace tfo
