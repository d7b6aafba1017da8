/*
 * Checks oACS for the combinations of OM flags, first through the two case functions and then
 * through the dispatcher. Each test builds a context from two side configurations and runs
 * calc_common_sets on it, since the computations read sets and limits prepared there. Results are
 * compared as bit sets, and the captured error text must stay empty.
 */
#include "decision/optimised_acs.h"

#include <gtest/gtest.h>

#include "decision/common_sets.h"
#include "decision_records.h"
#include "memory_io.h"

namespace tfo {
namespace {

using testing::SideConfig;

// The record of a narrow-band pair after calc_common_sets.
DecisionContext common_sets_of(const SideConfig& l, const SideConfig& d) {
  DecisionContext context = testing::record_of(l, d);
  calc_common_sets(context);
  return context;
}

struct OacsCase {
  const char* name;
  // A side is written as codec type, ACS, SCS, MACS and OM flag, in that order.
  SideConfig l, d;
  ModeSet iACS, oACS;
};

// `calc` is a plain function pointer, so the callers wrap the case functions in lambdas without
// captures. The wrappers also supply the default `steps` argument, which a pointer to the function
// would not.
void expect_oacs(const OacsCase& c, void (*calc)(DecisionContext&, Output&)) {
  SCOPED_TRACE(c.name);
  DecisionContext context = common_sets_of(c.l, c.d);
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  calc(context, *output);
  flush_output(*output);
  // iACS comes from calc_common_sets; comparing it here also shows that computing oACS left it
  // unchanged.
  EXPECT_EQ(static_cast<int>(context.iACS), c.iACS);
  EXPECT_EQ(static_cast<int>(context.oACS), c.oACS);
  EXPECT_EQ(captured.out, "");
  EXPECT_EQ(captured.err, "");
}

TEST(OptimisedAcs, NeitherSideModifies) {
  // In the third row the ACS share only 0x80, and each has a lower mode that the other lacks, so
  // nothing remains after trimming.
  const OacsCase cases[] = {
      {"12.2 of both ACS breaks the lower part",
       {FR_AMR, 0x95, 0x95, 4, 0},
       {FR_AMR, 0x85, 0x85, 3, 0},
       0x05,
       0x05},
      {"common modes a lower part of both",
       {FR_AMR, 0x95, 0x95, 4, 0},
       {HR_AMR, 0x15, 0x15, 3, 0},
       0x15,
       0x15},
      {"the only common mode is no lower part",
       {FR_AMR, 0x81, 0x81, 2, 0},
       {FR_AMR, 0x84, 0x84, 2, 0},
       0x00,
       0x00},
      {"no common mode",
       {FR_AMR, 0x01, 0x01, 1, 0},
       {FR_AMR, 0x04, 0x04, 1, 0},
       0x00,
       0x00},
  };
  for (const OacsCase& c : cases) {
    expect_oacs(
        c, [](DecisionContext& context, Output&) { calc_OACS_case1(context); });
  }
}

TEST(OptimisedAcs, OneSideAdaptsToTheOther) {
  // In the third row 0x15 and 0x0F share 0x05, which is a lower part of the fixed ACS and is kept
  // untrimmed. In the fourth, 0x1D and 0x1A share 0x18; the fixed ACS also has 0x01 and 0x04 below
  // it, so the result is empty.
  const OacsCase cases[] = {
      {"local adapts to the distant ACS",
       {FR_AMR, 0x15, 0xFF, 4, 1},
       {FR_AMR, 0x95, 0x95, 4, 0},
       0x15,
       0x95},
      {"distant adapts, c_MACS trims the local ACS",
       {FR_AMR, 0x95, 0x95, 4, 0},
       {FR_AMR, 0x14, 0xFF, 2, 1},
       0x00,
       0x05},
      {"local adapts, its SCS lacks the top of the distant ACS",
       {FR_AMR, 0x05, 0x0F, 4, 1},
       {FR_AMR, 0x15, 0x15, 3, 0},
       0x05,
       0x05},
      {"local adapts, no lower part of the distant ACS is offered",
       {FR_AMR, 0x10, 0x1A, 4, 1},
       {FR_AMR, 0x1D, 0x1D, 4, 0},
       0x00,
       0x00},
      {"distant adapts to the whole local ACS",
       {UMTS_AMR, 0x95, 0x95, 4, 0},
       {UMTS_AMR, 0x04, 0xFF, 8, 1},
       0x00,
       0x95},
  };
  for (const OacsCase& c : cases)
    expect_oacs(c, [](DecisionContext& context, Output& output) {
      calc_OACS_case2(context, output);
    });
}

TEST(OptimisedAcs, DispatchByTheOmFlags) {
  // The same sets throughout; the flags, the types and the local MACS pick
  // the computation.
  struct Case {
    const char* name;
    CodecType l_Type, d_Type;
    std::int32_t l_MACS, l_OM, d_OM;
    ModeSet oACS;
  };
  // Neither side modifying gives 0x05, because the shared 0x15 skips 0x08 of the distant ACS. A
  // modifying local side takes over the distant 0x1D, and a modifying distant side the local 0x15.
  // The last row selects from 0x3F: dropping 5.15 and 7.40 leaves four modes, 0x2D.
  const Case cases[] = {
      {"neither modifies", FR_AMR, FR_AMR, 4, 0, 0, 0x05},
      {"local modifies", FR_AMR, FR_AMR, 4, 1, 0, 0x1D},
      {"distant modifies", FR_AMR, FR_AMR, 4, 0, 1, 0x15},
      {"both modify, no HR_AMR", FR_AMR, OHR_AMR, 1, 1, 1, 0x08},
      {"both modify, local HR_AMR", HR_AMR, FR_AMR, 1, 1, 1, 0x04},
      {"both modify, distant HR_AMR", UMTS_AMR_2, HR_AMR, 1, 1, 1, 0x04},
      {"flags tested for non-zero", FR_AMR, FR_AMR, 1, 2, -1, 0x08},
      {"both modify, four modes", FR_AMR, FR_AMR, 4, 1, 1, 0x2D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The local MACS varies so that rows with a limit of 1 tell the two selection variants apart:
    // 0x08 without an HR_AMR side, 0x04 with one.
    DecisionContext context =
        common_sets_of({c.l_Type, 0x15, 0xFF, c.l_MACS, c.l_OM},
                       {c.d_Type, 0x1D, 0x3F, 4, c.d_OM});
    testing::Captured captured;
    auto output = testing::capture_output(captured);
    calc_OACS(context, *output);
    flush_output(*output);
    EXPECT_EQ(static_cast<int>(context.oACS), c.oACS);
    EXPECT_EQ(captured.err, "");
  }
}

}  // namespace
}  // namespace tfo
