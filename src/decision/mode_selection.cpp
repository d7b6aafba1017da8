/*
 * Chooses at most c_MACS modes from a candidate set by moving modes one at a time into a result
 * set and dropping others by rule. The calc_OACS_case3 functions pick a variant, and select_modes
 * runs its blocks of steps on one Selection that the steps share. A step acts and then asks
 * selection_done whether to stop, so the order of the steps decides the outcome. Blocks leave at
 * the first step that reports the end, which keeps later steps from changing a finished selection.
 * Candidates that still fit at the end are added together.
 */
#include "decision/mode_selection.h"

#include <span>
#include <string_view>

namespace tfo {

// `mode` must be a one-mode set or 0: a single shared bit passes the test, and then the whole of
// `mode` goes into the result.
void move_mode(ModeSet mode, ModeSet& candidate, ModeSet& result) {
  if ((candidate & mode) == 0) return;
  candidate = static_cast<ModeSet>(candidate & ~mode);
  result = static_cast<ModeSet>(result | mode);
}

void drop_mode(ModeSet mode, ModeSet& candidate) {
  candidate = static_cast<ModeSet>(candidate & ~mode);
}

void move_lowest_mode(ModeSet& candidate, ModeSet& result) {
  move_mode(lowest_mode(candidate), candidate, result);
}

void move_highest_mode(ModeSet& candidate, ModeSet& result) {
  move_mode(highest_mode(candidate), candidate, result);
}

// The conditional covers the whole `||`. With result 0x10 and c_MACS 2, candidate 0x0F gives 0
// because 1 + 4 modes do not fit, while candidate 0x01 gives 1.
int selection_done(ModeSet candidate, ModeSet result, std::int32_t c_MACS) {
  int chosen = count_modes(result);
  return chosen == c_MACS || chosen + count_modes(candidate) <= c_MACS ? 1 : 0;
}

namespace {

// The state of one selection. Every step below performs its action and then
// reports whether the selection is done; the loop ends at the first step
// that says so.
struct Selection {
  ModeSet candidate;
  ModeSet result;
  std::int32_t c_MACS;
  // Null when no trace is wanted. The note functions dereference it unchecked, so their callers
  // test it first.
  SelectionTrace* trace;
};

bool done(const Selection& s) {
  return selection_done(s.candidate, s.result, s.c_MACS) == 1;
}

// Out of line: the console passes no trace and should not pay for one.
[[gnu::noinline]] void note_taken(Selection& s, ModeSet mode, Taking how) {
  SelectionTrace& t = *s.trace;
  if (mode == 0 || t.taken_count == t.taken.size()) return;
  t.taken[t.taken_count] = mode;
  t.taken_by[t.taken_count] = how;
  ++t.taken_count;
}

[[gnu::noinline]] void note_dropped(Selection& s, ModeSet mode) {
  // Must run before drop_mode. A rule can apply although its `drop` mode is absent, and the
  // intersection then records nothing.
  s.trace->dropped =
      static_cast<ModeSet>(s.trace->dropped | (s.candidate & mode));
}

// The end is tested even when `mode` is absent and nothing moves, so candidates that already fit
// end the selection at its first step.
bool take_step(Selection& s, ModeSet mode, Taking how) {
  if (s.trace != nullptr && (s.candidate & mode) != 0) {
    note_taken(s, mode, how);
  }
  move_mode(mode, s.candidate, s.result);
  return done(s);
}

bool move_step(Selection& s, ModeSet mode) {
  return take_step(s, mode, Taking::named);
}

bool drop_step(Selection& s, const DropRule& rule) {
  if (applies(rule, s.candidate)) {
    if (s.trace != nullptr) note_dropped(s, rule.drop);
    drop_mode(rule.drop, s.candidate);
  }
  return done(s);
}

bool move_lowest_step(Selection& s) {
  return take_step(s, lowest_mode(s.candidate), Taking::lowest);
}

bool move_highest_step(Selection& s) {
  return take_step(s, highest_mode(s.candidate), Taking::highest);
}

bool holds(ModeSet set, ModeSet modes) { return (set & modes) != 0; }

bool move_in_order(Selection& s, std::span<const ModeSet> order) {
  for (ModeSet mode : order) {
    if (take_step(s, mode, Taking::in_order)) return true;
  }
  return false;
}

// Each condition is evaluated after the step before it has run.
bool general_block(Selection& s) {
  // With 0xFF and c_MACS 3 the rules drop 12.2, 5.15 and 7.95, leaving 0x5D. Then 4.75, 10.2 and
  // 6.70 are moved and the result is 0x49.
  return drop_step(s, kDropRules[0]) || drop_step(s, kDropRules[1]) ||
         drop_step(s, kDropRules[2]) || drop_step(s, kDropRules[3]) ||
         drop_step(s, kDropRules[4]) || drop_step(s, kDropRules[5]) ||
         move_lowest_step(s) || move_highest_step(s) ||
         move_step(s, kNamedModes[0]) || move_step(s, kNamedModes[1]);
}

bool no_hr_two_mode_block(Selection& s) {
  if (drop_step(s, kDropRules[0])) return true;
  if (move_highest_step(s)) return true;
  // The result holds just the highest mode here. Beside 10.2 or 12.2 the second mode follows the
  // single-mode order, so 0x95 gives 0x90; otherwise it is the lowest mode, so 0x3F gives 0x21.
  if (holds(s.result, kMode10_2 | kMode12_2) &&
      move_in_order(s, kNoHrSingleModeOrder)) {
    return true;
  }
  return move_lowest_step(s);
}

bool hr_two_mode_block(Selection& s) {
  return move_highest_step(s) || move_lowest_step(s);
}

// Spans let orders of eight and six modes share one type; the arrays they view have static
// storage.
struct Variant {
  std::span<const ModeSet> single_mode_order;
  bool (*two_mode_block)(Selection&);
  std::string_view single_mode_exhausted;
  std::string_view two_mode_exhausted;
  std::string_view general_exhausted;
};

constexpr Variant kNoHrVariant = {
    kNoHrSingleModeOrder,
    no_hr_two_mode_block,
    "ERROR: This point 1 must never be reached.\n",
    "ERROR: This point 2 must never be reached.\n",
    "ERROR: This point 3 must never be reached.\n",
};

constexpr Variant kHrVariant = {
    kHrSingleModeOrder,
    hr_two_mode_block,
    "ERROR: This point 4 must never be reached.\n",
    "ERROR: This point 5 must never be reached.\n",
    "ERROR: This point 6 must never be reached.\n",
};

ModeSet select_modes(const Variant& variant, ModeSet cSCS, std::int32_t c_MACS,
                     Output& output, SelectionTrace* trace) {
  // No set of fewer than one mode is of use; a negative c_MACS would never
  // let the selection finish.
  if (c_MACS < 1) return 0;
  Selection s{cSCS, 0, c_MACS, trace};
  // Each pass through the general block moves a mode or finishes, so the
  // loop ends after at most eight passes.
  for (;;) {
    if (c_MACS == 1) {
      // The order with an HR_AMR side lacks 10.2 and 12.2, so 0xC0 runs it out. The message is
      // written and the general block goes on: it drops 12.2, and 0x40 is left and fits.
      if (move_in_order(s, variant.single_mode_order)) break;
      write_err(output, variant.single_mode_exhausted);
    } else if (c_MACS == 2) {
      if (variant.two_mode_block(s)) break;
      write_err(output, variant.two_mode_exhausted);
    }
    if (general_block(s)) break;
    write_err(output, variant.general_exhausted);
  }
  // A result short of c_MACS means the loop ended because the remaining candidates fit, so they
  // are added. With a full result they are left out.
  if (count_modes(s.result) < c_MACS) {
    if (trace != nullptr) trace->rest = s.candidate;
    s.result = static_cast<ModeSet>(s.result | s.candidate);
  }
  return s.result;
}

}  // namespace

ModeSet calc_OACS_case3_noHR(ModeSet cSCS, std::int32_t c_MACS, Output& output,
                             SelectionTrace* trace) {
  return select_modes(kNoHrVariant, cSCS, c_MACS, output, trace);
}

ModeSet calc_OACS_case3_HR(ModeSet cSCS, std::int32_t c_MACS, Output& output,
                           SelectionTrace* trace) {
  return select_modes(kHrVariant, cSCS, c_MACS, output, trace);
}

ModeSet calc_OACS_case3(ModeSet cSCS, std::int32_t c_MACS, int no_HR_AMR,
                        Output& output, SelectionTrace* trace) {
  if (no_HR_AMR == 1) return calc_OACS_case3_noHR(cSCS, c_MACS, output, trace);
  if (no_HR_AMR == 0) return calc_OACS_case3_HR(cSCS, c_MACS, output, trace);
  write_err(output, "ERROR: invalid codec type.\n");
  exit_after_flush(output, 0);
}

}  // namespace tfo
