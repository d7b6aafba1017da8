/*
 * Checks the mode selection against tables of bit sets and, for traces, over the whole range of
 * 8-bit candidate sets. The selection tests call it with an output captured in memory and compare
 * the returned set, and mostly the error text as well. The last two tests exercise the elementary
 * operations and the end condition directly, without output. In the sets, bit 0x01 is 4.75 and the
 * bits rise with the modes up to 0x80 for 12.2.
 */
#include "decision/mode_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_io.h"

namespace tfo {
namespace {

// The selection of one cSCS with both variants, for c_MACS 1 to 8.
struct SelectionCase {
  const char* name;
  ModeSet cSCS;
  int no_HR_AMR;
  // Indexed by c_MACS - 1. Entries for a large c_MACS can still lack modes of cSCS, because a drop
  // rule may act before the first test of the end: 0xFF with c_MACS 8 gives 0x7F.
  ModeSet by_c_MACS[8];         // expected oACS for c_MACS 1, 2, ... 8
  // What one call writes; for the larger c_MACS values no text is expected.
  std::string_view err_single;  // standard error for c_MACS 1
};

TEST(ModeSelection, BothVariantsForEveryCommonMacs) {
  // In the first row, c_MACS 2 gives 0x48: 12.2 is dropped, 10.2 is taken as the highest mode, and
  // 6.70 comes first in the single-mode order. With an HR_AMR side the same set gives 0x81, the
  // plain highest and lowest mode.
  const SelectionCase cases[] = {
      {"all eight modes, no HR_AMR",
       0xFF,
       1,
       {0x08, 0x48, 0x49, 0x4D, 0x5D, 0x7D, 0x7F, 0x7F},
       ""},
      {"all eight modes, HR_AMR",
       0xFF,
       0,
       {0x04, 0x81, 0x49, 0x4D, 0x5D, 0x7D, 0x7F, 0x7F},
       ""},
      {"4.75 to 7.95, HR_AMR",
       0x3F,
       0,
       {0x04, 0x21, 0x29, 0x2D, 0x3D, 0x3F, 0x3F, 0x3F},
       ""},
      {"4.75 to 7.95, no HR_AMR",
       0x3F,
       1,
       {0x08, 0x21, 0x29, 0x2D, 0x3D, 0x3F, 0x3F, 0x3F},
       ""},
      {"4.75 5.90 7.40 12.2, no HR_AMR",
       0x95,
       1,
       {0x10, 0x90, 0x85, 0x95, 0x95, 0x95, 0x95, 0x95},
       ""},
      {"4.75 5.90 7.40 12.2, HR_AMR",
       0x95,
       0,
       {0x04, 0x81, 0x85, 0x95, 0x95, 0x95, 0x95, 0x95},
       ""},
      {"7.40 7.95 10.2 12.2, no HR_AMR",
       0xF0,
       1,
       {0x10, 0x50, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70},
       ""},
      {"7.40 7.95 10.2 12.2, HR_AMR",
       0xF0,
       0,
       {0x10, 0x90, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70},
       ""},
      {"10.2 12.2, no HR_AMR",
       0xC0,
       1,
       {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40},
       ""},
      {"10.2 12.2, HR_AMR: the single-mode block runs out",
       0xC0,
       0,
       {0x40, 0xC0, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40},
       "ERROR: This point 4 must never be reached.\n"},
      {"4.75 10.2 12.2, no HR_AMR",
       0xC1,
       1,
       {0x01, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41},
       ""},
      {"4.75 10.2 12.2, HR_AMR",
       0xC1,
       0,
       {0x01, 0x81, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41},
       ""},
      // The first general step changes nothing here, and the test after it
      // already ends the selection: 5.15 is not dropped.
      {"4.75 5.15 5.90, no HR_AMR",
       0x07,
       1,
       {0x04, 0x05, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07},
       ""},
      {"4.75 5.15 5.90, HR_AMR",
       0x07,
       0,
       {0x04, 0x05, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07},
       ""},
      {"empty, no HR_AMR", 0x00, 1, {0, 0, 0, 0, 0, 0, 0, 0}, ""},
      {"empty, HR_AMR", 0x00, 0, {0, 0, 0, 0, 0, 0, 0, 0}, ""},
  };
  for (const SelectionCase& c : cases) {
    for (std::int32_t c_MACS = 1; c_MACS <= 8; ++c_MACS) {
      SCOPED_TRACE(std::string(c.name) + ", c_MACS " + std::to_string(c_MACS));
      // Declared before the output, so it is destroyed after it.
      testing::Captured captured;
      auto output = testing::capture_output(captured);
      ModeSet variant = c.no_HR_AMR == 1
                            ? calc_OACS_case3_noHR(c.cSCS, c_MACS, *output)
                            : calc_OACS_case3_HR(c.cSCS, c_MACS, *output);
      // The dispatcher must agree with the variant called directly. Both calls write to the same
      // output.
      ModeSet dispatched =
          calc_OACS_case3(c.cSCS, c_MACS, c.no_HR_AMR, *output);
      // The captured text is compared only after the flush, so that buffered text is included.
      flush_output(*output);
      EXPECT_EQ(static_cast<int>(variant), c.by_c_MACS[c_MACS - 1]);
      EXPECT_EQ(static_cast<int>(dispatched), c.by_c_MACS[c_MACS - 1]);
      std::string once(c_MACS == 1 ? c.err_single : "");
      // Two selections ran on this output, so a message of one call appears twice.
      EXPECT_EQ(captured.err, once + once);
      EXPECT_EQ(captured.out, "");
    }
  }
}

// With c_MACS 1 the result is the first mode of the variant's order that
// cSCS holds: every tail of the order gives its own first mode.
TEST(ModeSelection, SingleModeChoiceFollowsTheVariantsOrder) {
  struct Order {
    int no_HR_AMR;
    std::vector<ModeSet> modes;
  };
  // The orders are written out here instead of being taken from the header's arrays, so a change
  // to those arrays makes the test fail.
  const Order orders[] = {
      {1, {0x08, 0x10, 0x04, 0x02, 0x01, 0x20, 0x40, 0x80}},
      {0, {0x04, 0x02, 0x01, 0x08, 0x10, 0x20}},
  };
  for (const Order& order : orders) {
    // Removing the modes before `first` makes modes[first] the expected choice. In the second
    // order, `first` 3 leaves 0x38, and 0x08 must be chosen.
    for (std::size_t first = 0; first < order.modes.size(); ++first) {
      ModeSet tail = 0;
      for (std::size_t i = first; i < order.modes.size(); ++i) {
        tail = static_cast<ModeSet>(tail | order.modes[i]);
      }
      SCOPED_TRACE(std::to_string(order.no_HR_AMR) + ", cSCS " +
                   std::to_string(tail));
      testing::Captured captured;
      auto output = testing::capture_output(captured);
      // The last tail is a single mode, which fits at once and is added at the end rather than
      // taken from the order.
      EXPECT_EQ(calc_OACS_case3(tail, 1, order.no_HR_AMR, *output),
                order.modes[first]);
      flush_output(*output);
      // No tail runs out of its order, as each holds only modes listed there.
      EXPECT_EQ(captured.err, "");
    }
  }
}

// A trace changes nothing of the selection, also where a block runs out, and
// what it holds adds up: the modes taken one at a time and the modes added
// at the end make the result, no dropped mode is in it, and each dropped
// mode has its rule's mode beside it in cSCS.
TEST(ModeSelection, TracedSelectionChoosesAsTheUntraced) {
  for (int no_HR_AMR : {0, 1}) {
    // An unsigned counter is needed, since an 8-bit one would wrap before reaching 256 and the
    // loop would not end.
    for (unsigned set = 0; set < 256; ++set) {
      auto cSCS = static_cast<ModeSet>(set);
      for (std::int32_t c_MACS = 1; c_MACS <= 8; ++c_MACS) {
        SCOPED_TRACE(std::to_string(no_HR_AMR) + ", cSCS " +
                     std::to_string(set) + ", c_MACS " +
                     std::to_string(c_MACS));
        testing::Captured plain;
        testing::Captured traced;
        auto plain_output = testing::capture_output(plain);
        auto traced_output = testing::capture_output(traced);
        // A fresh trace for each selection: the trace is filled by appending and by or-ing bits,
        // so an old one would mix two runs.
        SelectionTrace trace;
        ModeSet result =
            calc_OACS_case3(cSCS, c_MACS, no_HR_AMR, *plain_output);
        // A fatal assertion, because the checks of the trace below compare it with `result` and
        // mean nothing if the two selections differ.
        ASSERT_EQ(
            calc_OACS_case3(cSCS, c_MACS, no_HR_AMR, *traced_output, &trace),
            result);
        flush_output(*plain_output);
        flush_output(*traced_output);
        // The messages must match too, for example for 0xC0 with c_MACS 1 and an HR_AMR side,
        // where the single-mode block runs out.
        EXPECT_EQ(traced.err, plain.err);

        ModeSet taken = 0;
        for (std::size_t i = 0; i < trace.taken_count; ++i) {
          EXPECT_EQ(count_modes(trace.taken.at(i)), 1);
          taken = static_cast<ModeSet>(taken | trace.taken.at(i));
        }
        // Equal counts show that no mode was taken twice, since a repeated mode would add no bit
        // to `taken`.
        EXPECT_EQ(count_modes(taken), static_cast<int>(trace.taken_count));
        EXPECT_EQ(taken & trace.rest, 0);
        EXPECT_EQ(taken | trace.rest, result);
        EXPECT_EQ(trace.dropped & result, 0);
        // A rule that applied without its mode being present must leave no mark in the trace.
        EXPECT_EQ(trace.dropped & ~cSCS, 0);
        // A dropped bit identifies its rule, since each rule drops a different mode. The check
        // looks in cSCS and not in the candidate set of that moment, which the trace does not
        // keep.
        for (const DropRule& rule : kDropRules) {
          if ((trace.dropped & rule.drop) != 0) {
            EXPECT_NE(cSCS & rule.beside, 0);
          }
        }
      }
    }
  }
}

// c_MACS below 1 never reaches the selection from an accepted line; the call
// must still end.
TEST(ModeSelection, CommonMacsBelowOneEndsWithTheEmptySet) {
  for (int no_HR_AMR : {0, 1}) {
    // With 0 the end test would hold at once, but with a negative value it never would, so the
    // early return in select_modes is what ends these calls.
    for (std::int32_t c_MACS : {0, -1, -8}) {
      SCOPED_TRACE(std::to_string(no_HR_AMR) + ", c_MACS " +
                   std::to_string(c_MACS));
      testing::Captured captured;
      auto output = testing::capture_output(captured);
      EXPECT_EQ(calc_OACS_case3(0xFF, c_MACS, no_HR_AMR, *output), 0);
    }
  }
}

// For example, moving 0x04 out of 0x0D leaves 0x09 and turns the result 0x80 into 0x84. Absent and
// empty modes must leave both sets as they were.
TEST(ModeSelection, MoveAndDropChangeOnlyWhatTheCandidateHolds) {
  enum class Op { move, drop, move_lowest, move_highest };
  struct Case {
    const char* name;
    Op op;
    // Used by `move` and `drop` only; the lowest and highest operations find their mode in the
    // candidate set.
    ModeSet mode;
    ModeSet candidate, result;
    ModeSet candidate_after, result_after;
  };
  const Case cases[] = {
      {"move a held mode", Op::move, 0x04, 0x0D, 0x80, 0x09, 0x84},
      {"move a mode the candidate lacks", Op::move, 0x10, 0x0D, 0x01, 0x0D,
       0x01},
      {"move the empty mode", Op::move, 0x00, 0x0D, 0x01, 0x0D, 0x01},
      {"drop a held mode", Op::drop, 0x04, 0x0D, 0x01, 0x09, 0x01},
      {"drop a mode the candidate lacks", Op::drop, 0x10, 0x0D, 0x01, 0x0D,
       0x01},
      {"move the lowest", Op::move_lowest, 0, 0x0C, 0x80, 0x08, 0x84},
      {"move the lowest of nothing", Op::move_lowest, 0, 0x00, 0x80, 0x00,
       0x80},
      {"move the highest", Op::move_highest, 0, 0x0C, 0x01, 0x04, 0x09},
      {"move the highest of nothing", Op::move_highest, 0, 0x00, 0x01, 0x00,
       0x01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Working copies, because the operations change their arguments in place and the table is
    // const.
    ModeSet candidate = c.candidate;
    ModeSet result = c.result;
    switch (c.op) {
      case Op::move:
        move_mode(c.mode, candidate, result);
        break;
      case Op::drop:
        drop_mode(c.mode, candidate);
        break;
      case Op::move_lowest:
        move_lowest_mode(candidate, result);
        break;
      case Op::move_highest:
        move_highest_mode(candidate, result);
        break;
    }
    EXPECT_EQ(static_cast<int>(candidate), c.candidate_after);
    // Checked for a drop as well, although drop_mode is not given the result: the table expects
    // the same value before and after.
    EXPECT_EQ(static_cast<int>(result), c.result_after);
  }
}

// The rows sit on both sides of the limit: with one mode chosen and c_MACS 2, one candidate ends
// the selection and two do not.
TEST(ModeSelection, SelectionIsDoneWhenFullOrWhenEverythingFits) {
  struct Case {
    const char* name;
    ModeSet candidate, result;
    std::int32_t c_MACS;
    int done;
  };
  // "Nothing left, result short" must count as done, or a set with fewer modes than c_MACS would
  // keep the selection running.
  const Case cases[] = {
      {"result full, candidates left", 0x0F, 0x30, 2, 1},
      {"result not full, too many left", 0x0F, 0x10, 2, 0},
      {"result and candidate fit exactly", 0x01, 0x10, 2, 1},
      {"one mode too many", 0x03, 0x10, 2, 0},
      {"candidate alone fits", 0x03, 0x00, 2, 1},
      {"nothing left, result short", 0x00, 0x01, 3, 1},
      {"nothing at all, c_MACS 0", 0x00, 0x00, 0, 1},
      {"negative c_MACS is never done", 0x00, 0x00, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(selection_done(c.candidate, c.result, c.c_MACS), c.done);
  }
}

}  // namespace
}  // namespace tfo
