#include "config/codec_hash.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "config/codec_lookup.h"
#include "near_names.h"

namespace tfo {
namespace {

std::string describe(const InputName* entry) {
  if (entry == nullptr) return "none";
  return std::string(entry->name) + " as type " + std::to_string(entry->type) +
         (entry->narrow_band ? ", narrow-band" : "");
}

// Every name, each with one character changed, cut short or lengthened,
// and texts of no name's size: the hash finds the entry the list finds, and
// nothing where the list finds nothing.
TEST(CodecHash, FindsWhatTheListFinds) {
  if constexpr (std::endian::native != std::endian::little) {
    GTEST_SKIP() << "the hash reads little-endian words";
  }
  std::vector<std::string> names;
  for (const InputName& entry : kInputNames) names.emplace_back(entry.name);
  std::vector<std::string> texts = testing::near_names(names);
  texts.insert(texts.end(), names.begin(), names.end());
  texts.insert(texts.end(), {"", "GSM", std::string(12, 'x')});
  int found = 0;
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const InputName* in_list = find_input_name_in_list(text);
    EXPECT_EQ(describe(find_input_name_by_hash(text)), describe(in_list));
    found += in_list != nullptr ? 1 : 0;
  }
  // Each name once as itself, and where a change makes another name.
  EXPECT_GE(found, static_cast<int>(std::size(kInputNames)));
}

}  // namespace
}  // namespace tfo
