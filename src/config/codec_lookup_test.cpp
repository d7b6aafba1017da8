/*
 * Checks the codec name lookup from three sides: each accepted spelling with its type in both name
 * sets, hand-picked texts that must be refused, and generated near misses. The expected names are
 * written out here instead of being read from kInputNames, so a row lost or altered there shows up
 * as a failure.
 */
#include "config/codec_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "near_names.h"

namespace tfo {
namespace {

TEST(CodecLookup, EveryInputNameInBothSets) {
  struct Case {
    std::string name;
    CodecType type;
    bool narrow_band;  // also accepted for a side given explicitly
  };
  const Case cases[] = {
      {"HR_AMR", HR_AMR, true},
      {"FR_AMR", FR_AMR, true},
      {"UMTS_AMR", UMTS_AMR, true},
      {"UMTS_AMR_2", UMTS_AMR_2, true},
      {"UMTS_AMR2", UMTS_AMR_2, true},
      {"OHR_AMR", OHR_AMR, true},
      {"FR_AMR-WB", FR_AMR_WB, false},
      {"FR_AMR_WB", FR_AMR_WB, false},
      {"OHR_AMR-WB", OHR_AMR_WB, false},
      {"OHR_AMR_WB", OHR_AMR_WB, false},
      {"OFR_AMR-WB", OFR_AMR_WB, false},
      {"OFR_AMR_WB", OFR_AMR_WB, false},
      {"UMTS_AMR-WB", UMTS_AMR_WB, false},
      {"UMTS_AMR_WB", UMTS_AMR_WB, false},
      {"GSM_EFR", GSM_EFR, true},
      {"GSM_FR", GSM_FR, true},
      {"GSM_HR", GSM_HR, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A start value that differs from most expected types, so that a lookup returning true without
    // writing is noticed for those.
    CodecType type = GSM_HR;
    ASSERT_TRUE(lookup_codec_type(c.name, NameSet::full, type));
    EXPECT_EQ(type, c.type);
    // Reset, or the result of the first lookup would pass for that of the second.
    type = GSM_HR;
    EXPECT_EQ(lookup_codec_type(c.name, NameSet::narrow_band, type),
              c.narrow_band);
    // After a refusal there is no type to compare.
    if (c.narrow_band) {
      EXPECT_EQ(type, c.type);
    }
  }
}

TEST(CodecLookup, NamesMatchOnlyExactly) {
  // Covers case, blanks, cut and lengthened names and wrong separators. The two strings built with
  // a length keep their NUL character, which a plain literal would end at: the first would shrink
  // to "FR_AMR" and be accepted.
  const std::string names[] = {
      "",
      "fr_amr",
      "Fr_AMR",
      "FR_AMR ",
      " FR_AMR",
      "FR_AM",
      "FR_AMRX",
      "UMTS_AMR-2",
      "UMTS-AMR",
      "FR_AMRWB",
      "GSM",
      "FR_AMR-wb",
      "HR_AMR\n",
      std::string("FR_AMR\0", 7),
      std::string("FR\0AMR", 6),
      "FR_AMR\x80",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    CodecType type = GSM_HR;
    EXPECT_FALSE(lookup_codec_type(name, NameSet::full, type));
    EXPECT_FALSE(lookup_codec_type(name, NameSet::narrow_band, type));
  }
}

// Each name with one character changed, cut short or lengthened: found
// exactly when the result is a name itself.
TEST(CodecLookup, NearNamesMatchOnlyWhereTheyAreNames) {
  const std::vector<std::string> names = {
      "HR_AMR",     "FR_AMR",     "UMTS_AMR",    "UMTS_AMR_2",  "UMTS_AMR2",
      "OHR_AMR",    "FR_AMR-WB",  "FR_AMR_WB",   "OHR_AMR-WB",  "OHR_AMR_WB",
      "OFR_AMR-WB", "OFR_AMR_WB", "UMTS_AMR-WB", "UMTS_AMR_WB", "GSM_EFR",
      "GSM_FR",     "GSM_HR",
  };
  // One change can turn a name into another, as "HR_AMR" becomes "FR_AMR" with its first letter
  // replaced, so a near name isn't refused outright but checked against the list.
  auto is_name = [&names](const std::string& text) {
    return std::find(std::begin(names), std::end(names), text) !=
           std::end(names);
  };
  std::vector<std::string> texts = testing::near_names(names);
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    CodecType type = GSM_HR;
    EXPECT_EQ(lookup_codec_type(text, NameSet::full, type), is_name(text));
  }
}

}  // namespace
}  // namespace tfo
