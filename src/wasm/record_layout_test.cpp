/*
 * Checks tiles against a small struct with right and wrong field tables, and layout_json by
 * searching its output for expected pieces. The four field constants are shared: one test puts
 * them together in wrong ways, another writes them out as they are. Expected numbers that depend
 * on the pointer size come from sizeof and offsetof, so they hold for pointers of 4 or 8 bytes.
 */
#include "wasm/record_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "wasm/case_record.h"

namespace tfo {
namespace {

using enum LayoutKind;

// With 8-byte pointers the members lie at 0, 8, 24 and 40 and the size is 48, so tiles has padding
// to allow for both after count and after flag.
struct Sample {
  std::int32_t count;
  Text name;
  List steps;
  std::int32_t flag;
};

constexpr Field kCount{"count", integer, offsetof(Sample, count)};
constexpr Field kName{"name", text, offsetof(Sample, name)};
constexpr Field kSteps{"steps", texts, offsetof(Sample, steps)};
constexpr Field kFlag{"flag", flag, offsetof(Sample, flag)};

constexpr bool sample_tiles(std::span<const Field> fields) {
  return tiles({"sample", sizeof(Sample), alignof(Sample), fields});
}

TEST(RecordLayout, TilesOnlyWhenEveryMemberIsThereWithItsKind) {
  constexpr std::array whole = {kCount, kName, kSteps, kFlag};
  static_assert(sample_tiles(whole));
  struct Row {
    const char* what;
    std::array<Field, 4> fields;
    // Rows with three fields leave the fourth element of the array value-initialized; this count
    // keeps it out of the span.
    std::size_t used;
  };
  const Row rows[] = {
      {"a member left out", {kCount, kSteps, kFlag}, 3},
      {"the last member left out", {kCount, kName, kSteps}, 3},
      {"a text taken for a number",
       {kCount, Field{"name", integer, offsetof(Sample, name)}, kSteps, kFlag},
       4},
      {"two members swapped", {kCount, kSteps, kName, kFlag}, 4},
      {"a record without its layout",
       {kCount, kName, Field{"steps", records, offsetof(Sample, steps)}, kFlag},
       4},
  };
  // With 8-byte pointers, leaving out name makes tiles expect steps at 8 while it lies at 24;
  // leaving out flag ends the fields at 40, short of 48.
  for (const Row& row : rows) {
    EXPECT_FALSE(sample_tiles({row.fields.data(), row.used})) << row.what;
  }
}

TEST(RecordLayout, JsonNamesEveryFieldWithItsKindAndOffset) {
  const std::array fields = {kCount, kName, kSteps, kFlag};
  const RecordLayout sample = {"sample", sizeof(Sample), alignof(Sample),
                               fields};
  const std::array layouts = {&sample};
  std::string json = layout_json(layouts);
  const std::string at = std::to_string(offsetof(Sample, steps));
  EXPECT_NE(json.find("\"sample\":{\"size\":" + std::to_string(sizeof(Sample)) +
                      ",\"fields\":[{\"name\":\"count\",\"kind\":\"integer\","
                      "\"at\":0},"),
            std::string::npos)
      << json;
  EXPECT_NE(
      json.find("{\"name\":\"steps\",\"kind\":\"texts\",\"at\":" + at + "}"),
      std::string::npos)
      << json;
  EXPECT_NE(json.find("\"text\":{\"size\":" + std::to_string(sizeof(Text)) +
                      ",\"data\":0,\"length\":" +
                      std::to_string(offsetof(Text, size)) + "}"),
            std::string::npos)
      << json;
}

// layout_json does not check that the fields tile, so one field is enough here although Sample is
// larger.
TEST(RecordLayout, JsonEscapesItsNames) {
  const Field quoted = {"say \"x\"", integer, 0};
  const std::array fields = {quoted};
  const RecordLayout sample = {"a\\b", sizeof(Sample), alignof(Sample), fields};
  const std::array layouts = {&sample};
  std::string json = layout_json(layouts);
  EXPECT_NE(json.find(R"("a\\b":{"size":)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"({"name":"say \"x\"","kind":"integer","at":0})"),
            std::string::npos)
      << json;
}

TEST(RecordLayout, TheEnginesRecordsTile) {
  EXPECT_TRUE(tiles(kSideLayout));
  EXPECT_TRUE(tiles(kCaseLayout));
}

}  // namespace
}  // namespace tfo
