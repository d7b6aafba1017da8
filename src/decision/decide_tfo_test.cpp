/*
 * Runs decide_TFO on written-out configurations with the output captured in memory, and compares
 * the exact text and the three resulting sets. Tables of cases cover the outcomes of each branch,
 * and two loops over the codec types then cover the choice of branch itself. Each case builds its
 * own record and output, so cases do not affect one another and can be reordered or added freely.
 */
#include "decision/decide_tfo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "decision_expectations.h"
#include "decision_records.h"
#include "memory_io.h"

namespace tfo {
namespace {

using testing::Branch;
using testing::SideConfig;

// Preferred configurations, written out.
constexpr SideConfig kFrAmr0 = {FR_AMR, 0x01, 0x01, 1, 0};
// The values after the type are ACS, SCS, MACS and the OM flag. 0x95 is the bits 0x80, 0x10, 0x04
// and 0x01, hence four modes.
constexpr SideConfig kFrAmr1 = {FR_AMR, 0x95, 0x95, 4, 0};
constexpr SideConfig kFrAmr2 = {FR_AMR, 0x04, 0x04, 1, 0};
// The SCS 0xFD is wider than the ACS 0x1D and the OM flag is 1, so this side has further modes it
// can change to.
constexpr SideConfig kFrAmr11 = {FR_AMR, 0x1D, 0xFD, 4, 1};
// Shares 0x0D with the ACS 0x1D above and differs from it in 0x40 against 0x10, which leaves room
// for an oACS larger than iACS.
constexpr SideConfig kFrAmr13 = {FR_AMR, 0x4D, 0xFD, 4, 1};
constexpr SideConfig kHrAmr1 = {HR_AMR, 0x15, 0x15, 3, 0};
constexpr SideConfig kUmtsAmr1 = {UMTS_AMR, 0x95, 0x95, 4, 0};
constexpr SideConfig kUmtsAmr2 = {UMTS_AMR, 0x04, 0x04, 1, 0};
// Three modes and no adaptation: as the fixed side of a single-mode pair it leads to the verdict
// that this side has more than one mode.
constexpr SideConfig kUmtsAmr9 = {UMTS_AMR, 0x0D, 0x0D, 3, 0};
// Shares only 0x05 with the ACS 0x95, the two lowest of its modes.
constexpr SideConfig kUmtsAmr12 = {UMTS_AMR, 0x4D, 0x4D, 4, 0};
constexpr SideConfig kUmtsAmr2_2 = {UMTS_AMR_2, 0x04, 0x04, 1, 0};
// One mode that is not the 0x04 of the configuration before it, for pairs with nothing in common.
constexpr SideConfig kUmtsAmr2_4 = {UMTS_AMR_2, 0x10, 0x10, 1, 0};
constexpr SideConfig kUmtsAmr2_9 = {UMTS_AMR_2, 0x0D, 0x0D, 3, 0};
constexpr SideConfig kFrAmrWb0 = {FR_AMR_WB, 0x07, 0x07, 3, 0};
// The ACS holds just the three base modes while the SCS holds all five, so a pair with it reaches
// the flag tests of the adaptive branch.
constexpr SideConfig kOfrAmrWb1 = {OFR_AMR_WB, 0x07, 0x1F, 4, 1};
constexpr SideConfig kOfrAmrWb2 = {OFR_AMR_WB, 0x0F, 0x0F, 4, 0};
// The same ACS as the configuration before it, but with the full SCS and the OM flag set.
constexpr SideConfig kOfrAmrWb3 = {OFR_AMR_WB, 0x0F, 0x1F, 4, 1};
constexpr SideConfig kUmtsAmrWb0 = {UMTS_AMR_WB, 0x07, 0x07, 3, 0};
constexpr SideConfig kUmtsAmrWb1 = {UMTS_AMR_WB, 0x07, 0x1F, 4, 1};
constexpr SideConfig kUmtsAmrWb3 = {UMTS_AMR_WB, 0x0F, 0x1F, 4, 1};
// 0x17 and 0x0F each hold one mode above the base, and not the same one. Together they fall back
// to 0x07, which is what the tests of the greater ACS need.
constexpr SideConfig kUmtsAmrWb4 = {UMTS_AMR_WB, 0x17, 0x17, 4, 0};
constexpr SideConfig kUmtsAmrWb5 = {UMTS_AMR_WB, 0x17, 0x1F, 4, 1};

// Both sets are empty and the OM flag is 0, so a set that is not 0 after the decision must have
// come from the decision.
constexpr SideConfig gsm(CodecType type) { return {type, 0, 0, 1, 0}; }

// One row of a table: the two sides going in, and the text and sets that must come out.
struct DecisionCase {
  const char* name;
  SideConfig l, d;
  // The whole text on standard output, its newlines included; the leading "==> " is not part of it
  // because decide_TFO only continues that line.
  std::string verdict;
  ModeSet iACS, cSCS, oACS;
};

// Takes a row through decide_TFO once. No steps are passed, so these tests cover the route without
// recording.
void expect_decision(const DecisionCase& c) {
  SCOPED_TRACE(c.name);
  // The record is both input and result, so it has to be a new one for each row.
  DecisionContext context = testing::record_of(c.l, c.d);
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  decide_TFO(context, *output);
  // Must come before the captured text is read, since output may still be held back until then.
  flush_output(*output);
  EXPECT_EQ(captured.out, c.verdict);
  // A message here would mean that the decision reported an error beside its verdict.
  EXPECT_EQ(captured.err, "");
  EXPECT_EQ(static_cast<int>(context.iACS), c.iACS);
  EXPECT_EQ(static_cast<int>(context.cSCS), c.cSCS);
  EXPECT_EQ(static_cast<int>(context.oACS), c.oACS);
}

// The rows follow the order of the tests in the narrow-band branch, from equal ACS down to a
// change to oACS, so a row also shows that the earlier tests did not hold for it.
TEST(DecideTfo, NarrowBandVerdicts) {
  // Two rows traced: 0x95 against 0x14 gives an oACS of 0x05 that is not acceptable, and as one
  // side may modify, the verdict is mismatch resolution. ACS 0x4D against 0x1D gives iACS 0x0D and
  // oACS 0x4D; the added 0x40 lies above iACS, so the verdict is immediate TFO with later
  // optimisation.
  const DecisionCase cases[] = {
      {"equal ACS", kFrAmr1, kFrAmr1,
       "Immediate TFO on iACS; no further optimisation\n\n", 0x95, 0x95, 0x95},
      {"equal ACS wins over an oACS that differs",
       {FR_AMR, 0x95, 0xFF, 4, 1},
       {FR_AMR, 0x95, 0xFF, 4, 1},
       "Immediate TFO on iACS; no further optimisation\n\n",
       0x95,
       0xFF,
       0x4D},
      {"FR_AMR 1 against HR_AMR 1", kFrAmr1, kHrAmr1,
       "Immediate TFO on iACS; FR-HR Matching; no further optimisation\n\n",
       0x15, 0x15, 0x15},
      {"HR_AMR 1 against FR_AMR 1", kHrAmr1, kFrAmr1,
       "Immediate TFO on iACS; FR-HR Matching; no further optimisation\n\n",
       0x15, 0x15, 0x15},
      {"FR-HR matching when both may modify",
       kFrAmr13,
       {HR_AMR, 0x1D, 0x3F, 4, 1},
       "Immediate TFO on iACS; FR-HR Matching; no further optimisation\n\n",
       0x0D,
       0x3D,
       0x2D},
      {"oACS topped too low, one side may modify",
       kFrAmr1,
       {FR_AMR, 0x14, 0xFF, 2, 1},
       "First Codec Mismatch Resolution, then TFO might be possible.\n",
       0x00,
       0x95,
       0x05},
      {"no common mode", kFrAmr0, kFrAmr2,
       "TFO not possible for various reasons.\n", 0x00, 0x00, 0x00},
      {"common 12.2 is no lower part",
       {FR_AMR, 0x81, 0x81, 2, 0},
       {FR_AMR, 0x84, 0x84, 2, 0},
       "TFO not possible for various reasons.\n",
       0x00,
       0x80,
       0x00},
      {"UMTS_AMR pair, common modes topped too low", kUmtsAmr1, kUmtsAmr12,
       "TFO not possible for various reasons.\n", 0x05, 0x05, 0x05},
      {"iACS equals oACS",
       kFrAmr1,
       {FR_AMR, 0x15, 0x15, 3, 0},
       "Immediate TFO on iACS\n\n",
       0x15,
       0x15,
       0x15},
      {"oACS adds modes above iACS",
       {FR_AMR, 0x15, 0xFF, 4, 1},
       kFrAmr1,
       "Immediate TFO on iACS, then Codec Mode Optimization to oACS.\n\n",
       0x15,
       0x95,
       0x95},
      {"both may modify, oACS adds 10.2", kFrAmr13, kFrAmr11,
       "Immediate TFO on iACS, then Codec Mode Optimization to oACS.\n\n", 0x0D,
       0xFD, 0x4D},
      {"empty iACS, oACS from the adapting side",
       {FR_AMR, 0x81, 0xFF, 2, 1},
       {FR_AMR, 0x84, 0x84, 2, 0},
       "TFO is possible after change to oACS.\n",
       0x00,
       0x84,
       0x84},
  };
  for (const DecisionCase& c : cases) expect_decision(c);
}

// Covers equal single modes, no side adapting, each side adapting alone and both adapting. Rows
// for the local and the distant side are not mirror images in their text, so each wording is
// written out.
TEST(DecideTfo, SingleModeVerdicts) {
  const std::string notice(testing::kSingleModeNotice);
  // Expected only in rows where both OM flags are 1.
  const std::string both(testing::kBothAdaptNotice);
  // Follows the verdict only where the fixed side has more than one mode.
  const std::string note(testing::kRateControlNote);
  // The adapting rows show which sets count: local ACS 0x10 with SCS 0x14 against 0x04 ends with
  // iACS 0x04, taken from the SCS. When both adapt, 0x95 and 0x15 have no common 0x08, so oACS is
  // 0x10; with SCS 0xFD on both sides 0x08 is found first.
  const DecisionCase cases[] = {
      {"one common mode", kUmtsAmr2, kUmtsAmr2_2,
       notice + "Immediate TFO: Exactly one mode, common to both sides\n\n",
       0x04, 0x04, 0x04},
      {"neither adapts", kUmtsAmr2, kUmtsAmr2_4,
       notice +
           "TFO is not possible: No commmon valid Single-Mode Configuration, "
           "no side can adapt\n\n",
       0x00, 0x00, 0x00},
      {"equal ACS of three modes, neither adapts", kUmtsAmr9, kUmtsAmr2_9,
       notice +
           "TFO is not possible: No commmon valid Single-Mode Configuration, "
           "no side can adapt\n\n",
       0x0D, 0x0D, 0x0D},
      {"local adapts",
       {UMTS_AMR, 0x15, 0x15, 3, 1},
       kUmtsAmr2_2,
       notice + "TFO is possible after Modification: Local side can adapt to "
                "Distant side\n\n",
       0x04,
       0x04,
       0x04},
      {"local UMTS_AMR_2 adapts with a mode of its SCS",
       {UMTS_AMR_2, 0x10, 0x14, 2, 1},
       kUmtsAmr2,
       notice + "TFO is possible after Modification: Local side can adapt to "
                "Distant side\n\n",
       0x04,
       0x04,
       0x04},
      {"local would adapt, no common mode",
       {UMTS_AMR, 0x04, 0x04, 1, 1},
       kUmtsAmr2_4,
       notice + "No common mode\nTFO is not possible\n\n",
       0x00,
       0x00,
       0x00},
      {"local would adapt, distant has three modes",
       {UMTS_AMR, 0x04, 0x04, 1, 1},
       kUmtsAmr2_9,
       notice +
           "TFO is not possible: Distant side has more than one mode and can "
           "not adapt\n" +
           note,
       0x04,
       0x04,
       0x00},
      {"distant adapts with a mode of its SCS",
       kUmtsAmr2,
       {UMTS_AMR_2, 0x10, 0x14, 2, 1},
       notice + "TFO is possible after Modification: Distant side can adapt to "
                "Local side\n\n",
       0x04,
       0x04,
       0x04},
      {"distant would adapt, no common mode",
       kUmtsAmr2,
       {UMTS_AMR_2, 0x10, 0x10, 1, 1},
       notice + "TFO is not possible: No common mode\n\n",
       0x00,
       0x00,
       0x00},
      {"distant would adapt, local has three modes",
       kUmtsAmr9,
       {UMTS_AMR_2, 0x04, 0x04, 1, 1},
       notice +
           "TFO is not possible: Local side has more than one mode and can "
           "not adapt\n\n" +
           note,
       0x04,
       0x04,
       0x00},
      {"both adapt, 6.70 not common",
       {UMTS_AMR, 0x95, 0x95, 4, 1},
       {UMTS_AMR_2, 0x15, 0x15, 3, 1},
       notice + both + "TFO is possible after Modification\n\n",
       0x15,
       0x15,
       0x10},
      {"both adapt, 6.70 first",
       {UMTS_AMR_2, 0x4D, 0xFD, 4, 1},
       {UMTS_AMR, 0x1D, 0xFD, 4, 1},
       notice + both + "TFO is possible after Modification\n\n",
       0x0D,
       0xFD,
       0x08},
      {"both would adapt, no common mode",
       {UMTS_AMR, 0x04, 0x04, 1, 1},
       {UMTS_AMR_2, 0x10, 0x10, 1, 1},
       notice + both + "TFO is not possible\n\n",
       0x00,
       0x00,
       0x00},
  };
  for (const DecisionCase& c : cases) expect_decision(c);
}

// Fixed pairs come first and must give 0x07 whatever their sets hold. The adaptive pairs after
// them go through a common mode above the base, then the OM flags, then the greater ACS.
TEST(DecideTfo, WidebandVerdicts) {
  const std::string none = "Immediate TFO - no Modification necessary\n";
  const std::string local =
      "Immediate TFO - then Modification of local Configuration\n";
  const std::string distant =
      "Immediate TFO - then Modification of distant Configuration\n";
  // With both flags set, local 0x0F against distant 0x17 shares only 0x07; all five modes are
  // common and 0x17 is greater, so the local side modifies to oACS 0x17. Swapping the sides keeps
  // the sets and changes the verdict to distant.
  const DecisionCase cases[] = {
      {"fixed pair ignores 23.85", kFrAmrWb0, kUmtsAmrWb5, none, 0x07, 0x07,
       0x07},
      {"fixed pair ignores the sets",
       {OHR_AMR_WB, 0x1F, 0x1F, 4, 1},
       {OFR_AMR_WB, 0x00, 0x00, 1, 0},
       none,
       0x07,
       0x07,
       0x07},
      {"common 15.85", kOfrAmrWb2, kUmtsAmrWb3, none, 0x0F, 0x0F, 0x0F},
      {"common 15.85, both may modify", kOfrAmrWb3, kUmtsAmrWb3, none, 0x0F,
       0x1F, 0x0F},
      {"three lowest modes, neither modifies", kOfrAmrWb2, kUmtsAmrWb4, none,
       0x07, 0x07, 0x07},
      {"both modify, distant ACS greater", kOfrAmrWb3, kUmtsAmrWb5, local, 0x07,
       0x1F, 0x17},
      {"both modify, local ACS greater", kUmtsAmrWb5, kOfrAmrWb3, distant, 0x07,
       0x1F, 0x17},
      {"only local modifies, equal ACS", kOfrAmrWb1, kUmtsAmrWb0, local, 0x07,
       0x07, 0x07},
      {"only distant modifies, equal ACS", kUmtsAmrWb0, kOfrAmrWb1, distant,
       0x07, 0x07, 0x07},
      {"only local modifies", kOfrAmrWb1, kUmtsAmrWb4, local, 0x07, 0x17, 0x17},
      // Both may modify but no ACS is the greater, or not every wideband
      // mode is common: stay on iACS.
      {"both modify, equal ACS", kOfrAmrWb1, kUmtsAmrWb1, none, 0x07, 0x1F,
       0x07},
      {"both modify, local ACS greater, 23.85 not common",
       {OFR_AMR_WB, 0x0F, 0x0F, 4, 1},
       kUmtsAmrWb1,
       none,
       0x07,
       0x0F,
       0x07},
      {"both modify, 23.85 not common",
       {OFR_AMR_WB, 0x07, 0x0F, 4, 1},
       kUmtsAmrWb5,
       none,
       0x07,
       0x0F,
       0x07},
  };
  for (const DecisionCase& c : cases) expect_decision(c);
}

// The AMR sides carry sets that are not empty, such as 0x95, so the zeros show that these branches
// leave the common sets alone.
TEST(DecideTfo, GsmAndIncompatiblePairsComputeNoSet) {
  const std::string immediate = "Immediate TFO\n\n";
  const std::string not_possible = "TFO is not possible\n\n";
  const DecisionCase cases[] = {
      {"GSM_EFR pair", gsm(GSM_EFR), gsm(GSM_EFR), immediate, 0, 0, 0},
      {"GSM_FR pair", gsm(GSM_FR), gsm(GSM_FR), immediate, 0, 0, 0},
      {"GSM_HR pair", gsm(GSM_HR), gsm(GSM_HR), immediate, 0, 0, 0},
      {"GSM_EFR with GSM_FR", gsm(GSM_EFR), gsm(GSM_FR), not_possible, 0, 0, 0},
      {"FR_AMR with GSM_FR", kFrAmr1, gsm(GSM_FR), not_possible, 0, 0, 0},
      {"UMTS_AMR with FR_AMR", kUmtsAmr1, kFrAmr1, not_possible, 0, 0, 0},
      {"HR_AMR with UMTS_AMR", kHrAmr1, kUmtsAmr1, not_possible, 0, 0, 0},
      {"FR_AMR with FR_AMR_WB", kFrAmr1, kFrAmrWb0, not_possible, 0, 0, 0},
      {"OFR_AMR_WB with OHR_AMR",
       kOfrAmrWb2,
       {OHR_AMR, 0x15, 0x15, 3, 0},
       not_possible,
       0,
       0,
       0},
  };
  for (const DecisionCase& c : cases) expect_decision(c);
}

// The branch table holds as many pairs of each branch as the decision
// names: 12 fixed and 4 adaptive wideband, 17 narrow-band, 2 single-mode,
// 3 identical GSM pairs and 106 others.
TEST(DecideTfo, BranchTableCountsThePairsOfEachBranch) {
  // A branch that was never counted reads as 0, so its check fails instead of going unnoticed.
  std::map<Branch, int> pairs;
  // Pairs are ordered: a type l against d and d against l count separately, which is why single
  // mode has 2. The six counts add up to 144, the square of 12 types, so a new codec type changes
  // them.
  for (int l = 0; l < kCodecTypeCount; ++l) {
    for (int d = 0; d < kCodecTypeCount; ++d) {
      // Counts the expectation that the next test holds decide_TFO to; together the two tests tie
      // the decision to these numbers.
      ++pairs[testing::expected_branch(static_cast<CodecType>(l),
                                       static_cast<CodecType>(d))];
    }
  }
  EXPECT_EQ(pairs[Branch::fixed_wideband], 12);
  EXPECT_EQ(pairs[Branch::adaptive_wideband], 4);
  EXPECT_EQ(pairs[Branch::narrow_band], 17);
  EXPECT_EQ(pairs[Branch::single_mode], 2);
  EXPECT_EQ(pairs[Branch::identical_gsm], 3);
  EXPECT_EQ(pairs[Branch::not_possible], 106);
}

// Every pair of types with the same sets on both sides: each branch leaves
// its own verdict and iACS.
TEST(DecideTfo, BranchOfEveryTypePair) {
  // Text and iACS are needed together: both wideband branches print the same text here, and only
  // 0x07 against 0x0F tells them apart.
  struct Signature {
    std::string verdict;
    ModeSet iACS;
  };
  auto signature_of = [](Branch branch) -> Signature {
    switch (branch) {
      case Branch::fixed_wideband:
        return {"Immediate TFO - no Modification necessary\n", 0x07};
      case Branch::adaptive_wideband:
        // 0x0F on both sides is above the base modes, so it stays whole.
        return {"Immediate TFO - no Modification necessary\n", 0x0F};
      case Branch::narrow_band:
        return {"Immediate TFO on iACS; no further optimisation\n\n", 0x0F};
      // Four equal modes are not a single mode, and with both OM flags at 0 no side can adapt.
      case Branch::single_mode:
        return {std::string(testing::kSingleModeNotice) +
                    "TFO is not possible: No commmon valid Single-Mode "
                    "Configuration, no side can adapt\n\n",
                0x0F};
      // iACS stays 0 although both sides are given 0x0F, because this branch computes no set.
      case Branch::identical_gsm:
        return {"Immediate TFO\n\n", 0x00};
      case Branch::not_possible:
        return {"TFO is not possible\n\n", 0x00};
    }
    return {};
  };
  for (int l = 0; l < kCodecTypeCount; ++l) {
    for (int d = 0; d < kCodecTypeCount; ++d) {
      // Names the pair by its two numbers, since a failure inside the loops would not show them
      // otherwise.
      SCOPED_TRACE(std::to_string(l) + " against " + std::to_string(d));
      auto l_Type = static_cast<CodecType>(l);
      auto d_Type = static_cast<CodecType>(d);
      // 0x0F is chosen to separate the branches: it has a mode above the wideband base and more
      // than one mode. With 0x07 the fixed and the adaptive wideband branch could not be told
      // apart.
      DecisionContext context = testing::record_of({l_Type, 0x0F, 0x0F, 4, 0},
                                                   {d_Type, 0x0F, 0x0F, 4, 0});
      testing::Captured captured;
      auto output = testing::capture_output(captured);
      decide_TFO(context, *output);
      flush_output(*output);
      Signature expected =
          signature_of(testing::expected_branch(l_Type, d_Type));
      EXPECT_EQ(captured.out, expected.verdict);
      EXPECT_EQ(static_cast<int>(context.iACS), expected.iACS);
    }
  }
}

}  // namespace
}  // namespace tfo
