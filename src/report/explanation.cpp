/*
 * Turns the recorded steps of one TFO decision into English, one line a step. append_explanation
 * walks the steps in order and gives each to explain_step, which words it by its kind, either
 * itself or through a function for a group of kinds. The same few fields of DecisionStep carry
 * different things in different kinds (first is a codec type, a MACS or a mode set), so a field
 * may be read only in the sense of the kind at hand. A Told value travels along with the steps;
 * the branch step sets the pair's family in it and so has to come before the lines that depend on
 * it. The text grows through one WordsCursor, and explain_steps cuts the finished text into
 * separate strings.
 */
#include "report/explanation.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "config/codec_names.h"
#include "decision/mode_selection.h"
#include "decision/verdict.h"
#include "report/mode_list.h"

namespace tfo {
namespace {

// A step's line is written through one cursor: append(line, ...) adds its
// parts in order, each text as it stands, each number in decimal, each set
// by its modes and each count of modes with its noun.

// A set named by its modes, as mode_list names it.
struct Modes {
  // Wrapped in a type of its own because a set passed bare would go to the overload for numbers
  // and come out in decimal, as step.first does where it holds a MACS.
  ModeSet set;
  // The family by which mode_list_text names the modes; the caller has to know it from the branch
  // of the decision.
  bool wideband;
};

// A number of modes: "1 mode", "3 modes".
struct ModeCount {
  std::int32_t count;
};

// A type beyond the table reads "?", so an unexpected number still gives a line instead of an
// index out of range.
std::string_view type_name(std::uint8_t type) {
  if (type >= kTypeNames.size()) return "?";
  return without_padding(kTypeNames.at(type));
}

// The modes of an order, in its order: "6.70 7.40 5.90".
struct Order {
  std::span<const ModeSet> modes;
};

void put(WordsCursor& line, std::int32_t number) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room here
  // and its error code needs no test.
  constexpr std::size_t kDigits = 12;  // a sign and ten digits fit
  make_room(line, kDigits);
  // to_chars writes no terminating zero; it returns the end of what it wrote, which is where the
  // next part of the line begins.
  line.at = std::to_chars(line.at, line.at + kDigits, number).ptr;
}

void put(WordsCursor& line, Modes modes) {
  put(line, mode_list_text(modes.set, modes.wideband));
}

void put(WordsCursor& line, Order order) {
  for (ModeSet mode : order.modes) {
    // The space is left out by comparing values, not positions, so the modes of an order must
    // differ: a second occurrence of the first mode would be joined to the one before it.
    if (mode != order.modes.front()) put(line, ' ');
    put(line, mode_name(mode, false));
  }
}

// Only exactly 1 takes the singular; a count of 0 reads "0 modes".
void put(WordsCursor& line, ModeCount modes) {
  put(line, modes.count);
  if (modes.count == 1) return put(line, " mode");
  put(line, " modes");
}

// The fold over the comma operator calls put strictly from left to right, so the parts come out as
// listed, and the type of each part picks its overload. Nothing is put between the parts: the
// spaces belong to the texts. It returns void, which lets the functions below end a case by
// returning the call.
template <typename... Parts>
void append(WordsCursor& line, const Parts&... parts) {
  (put(line, parts), ...);
}

ModeCount modes_count(std::int32_t count) { return ModeCount{count}; }

// What the lines of one decision share: the family of the pair, whether
// the single-mode rules of UMTS_AMR against UMTS_AMR_2 decide, and whether
// a line has already named a lower part (the first to name one says what
// it is, at its end).
struct Told {
  // This flag and single_mode keep their defaults until append_explanation meets the branch step;
  // up to then every set is named as narrow-band.
  bool wideband = false;
  bool single_mode = false;
  // Set while a line is being written and read at its end by tell_lower_part; lower_part_told then
  // keeps the definition from being repeated in later lines of the same decision.
  bool lower_part_named = false;
  bool lower_part_told = false;
};

// "a lower part" ("the lower part").
void put_lower_part(WordsCursor& line, Told& told, std::string_view article) {
  // The article brings its own leading space where the text before it has none: " a" after "to" or
  // a comma, "a" after "is ", and "" where the caller has already written " is the".
  append(line, article, " lower part");
  told.lower_part_named = true;
}

// At the end of the first line that names a lower part: what it is.
void tell_lower_part(WordsCursor& line, Told& told) {
  // append_explanation calls this after every step, so it has to do nothing both before a lower
  // part is named and once the definition has been given.
  if (!told.lower_part_named || told.lower_part_told) return;
  told.lower_part_told = true;
  append(line,
         "; a lower part of a set holds every mode of the set up to its own "
         "highest mode, and no other");
}

// "the common modes of both ACS", or "the common mode ..." for one.
std::string_view common_modes(ModeSet set) {
  // An empty set would take the plural, but the callers deal with a set without modes before they
  // come here.
  return count_modes(set) == 1 ? "the common mode of both ACS"
                               : "the common modes of both ACS";
}

std::string_view is_or_are(ModeSet set) {
  return count_modes(set) == 1 ? " is " : " are ";
}

std::string_view om_letter(std::uint8_t om) { return om != 0 ? "y" : "n"; }

// Everything but local reads "distant", neither and both included, so a caller must have ruled
// those two out, or be wording a step whose choice is always one side.
std::string_view side_name(std::uint8_t adaptation) {
  return static_cast<Adaptation>(adaptation) == Adaptation::local ? "local"
                                                                  : "distant";
}

// The opposite of side_name for the same value. Texts pair the two: with the choice local, the
// local side is the one that modifies and the distant ACS is the one it adapts to.
std::string_view other_side_name(std::uint8_t adaptation) {
  return static_cast<Adaptation>(adaptation) == Adaptation::local ? "distant"
                                                                  : "local";
}

// The verdict's text on one line: its lines joined by " / ".
void append_verdict_words(WordsCursor& line, Verdict verdict) {
  // Tells whether a part has been written yet, rather than whether this is the first line of the
  // text: with blank lines skipped, "A", "" and "B" give "A / B", without a stray separator.
  // Joining matters because explain_steps takes every line feed as the end of a step.
  bool first = true;
  std::string_view text = verdict_entry(verdict).text;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view part = without_padding(text.substr(0, end));
    if (!part.empty()) {
      if (!first) put(line, " / ");
      put(line, part);
      first = false;
    }
    // The last line has no line feed after it. The loop has to end here, since npos + 1 wraps to 0
    // and remove_prefix would then take nothing off.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void explain_branch(WordsCursor& line, const DecisionStep& step) {
  append(line, type_name(step.first), " against ", type_name(step.second),
         ": ");
  switch (static_cast<Branch>(step.choice)) {
    case Branch::fixed_wideband:
      return append(line,
                    "a wideband pair with a side of fixed configuration "
                    "(FR_AMR-WB or OHR_AMR-WB)");
    case Branch::adaptive_wideband:
      return append(line,
                    "a wideband pair of two sides that can adapt (OFR_AMR-WB "
                    "or UMTS_AMR-WB); their ACS and OM flags decide");
    case Branch::narrow_band:
      return append(line, "a narrow-band AMR pair; the common sets decide");
    case Branch::single_mode:
      return append(line,
                    "UMTS_AMR and UMTS_AMR_2 are compatible only in "
                    "single-mode configurations");
    case Branch::identical_gsm:
      return append(line, "the same GSM codec on both sides");
    // Leaves the switch for the sentence after it, which also serves a choice that matches no
    // case.
    case Branch::not_possible:
      break;
  }
  append(line, "no TFO between these codec types");
}

// The flags mean something else in each family, hence two switches over the same choice. In a
// wideband pair the side that may modify takes over the other ACS; in a narrow-band pair it only
// adapts to it, within its own SCS, as the adapting_candidate step then tells.
void explain_om_flags(WordsCursor& line, const DecisionStep& step,
                      bool wideband) {
  append(line, "OM: local ", om_letter(step.first), ", distant ",
         om_letter(step.second), ": ");
  if (wideband) {
    switch (static_cast<Adaptation>(step.choice)) {
      case Adaptation::neither:
        return append(line,
                      "neither side may modify; both stay on 12.65 8.85 6.60");
      case Adaptation::local:
      case Adaptation::distant:
        return append(line, "only the ", side_name(step.choice),
                      " side may modify; it takes the ",
                      other_side_name(step.choice), " ACS");
      case Adaptation::both:
        break;
    }
    return append(line, "both sides may modify; the greater ACS decides");
  }
  switch (static_cast<Adaptation>(step.choice)) {
    case Adaptation::neither:
      return append(line,
                    "neither side may modify; oACS must lie within both ACS");
    case Adaptation::local:
    case Adaptation::distant:
      return append(line, "only the ", side_name(step.choice),
                    " side may modify; it adapts to the ",
                    other_side_name(step.choice), " ACS");
    case Adaptation::both:
      break;
  }
  // In this step count is no number of modes: 1 stands for the selection rules without an HR_AMR
  // side, any other value for those with one.
  append(line, "both sides may modify; oACS is selected from cSCS by the ",
         step.count == 1 ? "rules for pairs without an HR_AMR side"
                         : "rules for pairs with an HR_AMR side");
}

// The order from which the selection takes one mode, by its variant.
Order single_mode_order(bool with_HR_AMR) {
  if (with_HR_AMR) return Order{kHrSingleModeOrder};
  return Order{kNoHrSingleModeOrder};
}

// A drop rule as it fired: "5.15 beside 4.75", "6.70 beside 5.90 without
// 4.75", "7.95 beside 7.40 and 12.2 or 10.2".
void append_drop_rule(WordsCursor& line, const DropRule& rule) {
  // The modes in also are joined by "and", as all of them are needed, and those in beside by "or",
  // as one is enough. For drop 7.95, also 7.40 and beside 12.2 and 10.2, the parts are "7.95
  // beside ", "7.40", " and " and "12.2 or 10.2". also and without are left out when 0, while
  // beside is written in every case and so has to name a mode.
  append(line, mode_name(rule.drop, false), " beside ");
  if (rule.also != 0) {
    put_mode_list_by_modes(line, rule.also, false, " and ");
    put(line, " and ");
  }
  put_mode_list_by_modes(line, rule.beside, false, " or ");
  if (rule.without != 0) {
    put(line, " without ");
    put_mode_list_by_modes(line, rule.without, false, " or ");
  }
}

// Only the ways that choose among the modes left get a reason in brackets. A mode taken as named
// has just its name, by way of the break.
void append_taken(WordsCursor& line, ModeSet mode, Taking how,
                  bool with_HR_AMR) {
  put(line, mode_name(mode, false));
  switch (how) {
    case Taking::lowest:
      return append(line, " (the lowest left)");
    case Taking::highest:
      return append(line, " (the highest left)");
    case Taking::in_order:
      return append(line, " (the first of ", single_mode_order(with_HR_AMR),
                    " that is left)");
    case Taking::named:
      break;
  }
}

// "dropped 12.2 beside 10.2, ...": the modes the selection's rules dropped,
// each with its rule.
void append_dropped(WordsCursor& line, const DecisionStep& step) {
  append(line, "dropped ");
  std::string_view between;
  for (const DropRule& rule : kDropRules) {
    // The step keeps only which modes were dropped, not which rule did it, so the rule is found
    // again by its mode. The list follows the order of kDropRules, and it reads right only while
    // no two rules drop the same mode.
    if ((step.dropped & rule.drop) == 0) continue;
    append(line, between);
    append_drop_rule(line, rule);
    between = ", ";
  }
}

// "took 4.75 (the lowest left), 10.2 (...), filling c_MACS": the modes the
// selection took one by one.
void append_taken_modes(WordsCursor& line, const DecisionStep& step) {
  append(line, "took ");
  std::int32_t count = 0;
  // taken is filled from the front and ends at the first 0 or at the end of the array; taken_by
  // runs parallel to it. step.holds tells here whether the variant with an HR_AMR side was used,
  // which decides the order quoted for a mode taken in_order.
  for (std::size_t i = 0; i < step.taken.size() && step.taken[i] != 0; ++i) {
    if (i != 0) put(line, ", ");
    append_taken(line, step.taken[i], step.taken_by[i], step.holds);
    ++count;
  }
  // count is the number of modes taken one by one and step.count is c_MACS: with c_MACS 2 and two
  // modes taken the set is full, and nothing more could be kept.
  if (count == step.count) append(line, ", filling c_MACS");
}

// "then the 2 modes left fit: 10.2 7.95": the modes left that the
// selection kept whole.
void append_fitting(WordsCursor& line, const DecisionStep& step) {
  auto modes = [](ModeSet set) { return Modes{set, false}; };
  // When the modes that fit are the whole of cSCS, nothing was dropped or taken before, so "then"
  // and "left" would refer to nothing. The caller comes here only with a set that is not empty.
  const bool all_of_cSCS = step.second == step.first;
  append(line, all_of_cSCS ? "the " : "then the ");
  if (count_modes(step.second) == 1) {
    append(line, all_of_cSCS ? "mode of cSCS fits: " : "mode left fits: ");
  } else {
    append(line, modes_count(count_modes(step.second)),
           all_of_cSCS ? " of cSCS fit: " : " left fit: ");
  }
  append(line, modes(step.second));
}

// What the selection for two adaptive sides did: the modes its rules
// dropped, each with its rule, the modes it took one by one and the modes
// left that fit.
void explain_selection(WordsCursor& line, const DecisionStep& step,
                       const Told& told) {
  auto modes = [](ModeSet set) { return Modes{set, false}; };
  // Has to come before the detailed account below: the line gives the result of the selection only
  // as a value that the preference_list step replaces.
  if (told.single_mode) {
    // UMTS_AMR against UMTS_AMR_2 takes one mode of the preference list
    // instead; what the selection would drop or take is no part of it.
    return append(line,
                  "both sides adapt: the selection for narrow-band pairs "
                  "would make oACS ",
                  modes(step.set), " of cSCS ", modes(step.first),
                  " with at most ", modes_count(step.count),
                  "; the single-mode rule below supersedes it");
  }
  append(line, "both sides adapt: oACS ", modes(step.set), " of cSCS ",
         modes(step.first), " with at most ", modes_count(step.count));
  if (step.first == 0) return append(line, ": cSCS is empty");
  // The first part that is present follows a colon and later ones a semicolon, whichever parts
  // those are; each part therefore writes lead and then changes it.
  std::string_view lead = ": ";
  if (step.dropped != 0) {
    append(line, lead);
    append_dropped(line, step);
    lead = "; ";
  }
  if (step.taken[0] != 0) {
    append(line, lead);
    append_taken_modes(line, step);
    lead = "; ";
  }
  if (step.second != 0) {
    append(line, lead);
    append_fitting(line, step);
  }
  // What remains of cSCS once the dropped modes and oACS are removed. With cSCS 12.2 10.2 7.95
  // 5.90, 12.2 dropped and oACS 10.2 5.90, the line ends with "not taken: 7.95".
  auto left_out = static_cast<ModeSet>(step.first & ~step.dropped & ~step.set);
  if (left_out != 0) append(line, "; not taken: ", modes(left_out));
}

void explain_acceptable(WordsCursor& line, const DecisionStep& step) {
  auto modes = [](ModeSet set) { return Modes{set, false}; };
  std::string_view name =
      static_cast<DerivedSet>(step.choice) == DerivedSet::iACS ? "iACS"
                                                               : "oACS";
  // An empty set has no lowest or highest mode, so the comparisons below would have nothing to
  // name.
  if (step.set == 0) {
    return append(line, name,
                  " is empty, which no side can accept: not acceptable");
  }
  // The limit for the lowest mode comes from one of two places: the two ACS themselves, where this
  // bit is set, or a fixed mode that depends on whether an HR_AMR side takes part. The words after
  // the limit must match its source.
  bool held_to_both = (step.checks & kLowestHeldToBothAcs) != 0;
  std::string_view limit = mode_name(step.lowest_limit, false);
  // The fixed limit keeps a mode in the ACS that is robust enough for poor
  // radio conditions; a half-rate channel has less room for the channel
  // coding of a mode than a full-rate one.
  constexpr std::string_view kFixedLimit =
      ", the highest that the lowest mode may be, so that the ACS keeps a "
      "mode robust enough for poor radio conditions";
  constexpr std::string_view kFixedLimitHr =
      ", the highest that the lowest mode may be with an HR_AMR side, so "
      "that the ACS keeps a mode robust enough for poor radio conditions on "
      "the half-rate channel, which has less room for error protection";
  constexpr std::string_view kOfLowest =
      ", the lower of the two ACS' lowest modes, which lies above the fixed "
      "limit: a set need not go lower than both sides";
  constexpr std::string_view kOfHighest =
      ", one mode below the lower of the two ACS' highest modes";

  append(line, name, " ", modes(step.set),
         step.holds ? " is acceptable to both sides: "
                    : " is not acceptable to both sides: ");
  // The two tests are worded separately from the bits in checks, so a set that is not acceptable
  // shows which of them failed. The lowest mode passes at or below its limit, the highest at or
  // above its own.
  append(line, "its lowest mode ", mode_name(step.lowest, false),
         (step.checks & kLowestPasses) == 0 ? " lies above " : " is at most ",
         limit);
  if (held_to_both) {
    append(line, kOfLowest);
  } else {
    // As in the om_flags step, a count of 1 marks a pair without an HR_AMR side.
    append(line, step.count == 1 ? kFixedLimit : kFixedLimitHr);
  }
  append(line, "; its highest mode ", mode_name(step.highest, false));
  // A limit of 0 means that there is no mode to compare with, so the test passes and the line ends
  // without a limit.
  if (step.highest_limit == 0) {
    return append(line,
                  " passes, as no mode lies below the lower of the two ACS' "
                  "highest modes");
  }
  append(line,
         (step.checks & kHighestPasses) != 0 ? " is at least " : " is below ",
         mode_name(step.highest_limit, false), kOfHighest);
}

// choice tells whether the rule was checked at all, and holds counts only if it was. The two
// earlier cases return first, so that a pair outside the rule is not reported as a failed match.
void explain_fr_hr_matching(WordsCursor& line, const DecisionStep& step) {
  auto modes = [](ModeSet set) { return Modes{set, false}; };
  switch (static_cast<FrHrMatching>(step.choice)) {
    case FrHrMatching::not_an_fr_hr_pair:
      return append(line,
                    "FR-HR matching does not apply: no HR_AMR side against "
                    "FR_AMR, OHR_AMR or UMTS_AMR_2");
    case FrHrMatching::empty_iACS:
      return append(line, "FR-HR matching fails: iACS is empty");
    case FrHrMatching::checked:
      break;
  }
  if (step.holds) {
    return append(line,
                  "FR-HR matching holds: an HR_AMR side against a full-rate "
                  "side on an acceptable iACS ",
                  modes(step.set));
  }
  append(line, "FR-HR matching fails: iACS ", modes(step.set),
         " is not acceptable");
}

// The steps of the wideband branches.
void explain_wideband_step(WordsCursor& line, const DecisionStep& step) {
  // Names the sets with the wideband names directly; only steps of the wideband branches are
  // passed to this function, so Told is not needed.
  auto modes = [](ModeSet set) { return Modes{set, true}; };
  switch (step.kind) {
    case StepKind::wideband_base_modes:
      return append(line, "iACS, cSCS and oACS: ", modes(step.set),
                    ", the three lowest wideband modes, which every wideband "
                    "configuration holds; the ACS are not compared");
    case StepKind::wideband_common_acs:
      return append(line, "immediate common ACS (iACS): ", modes(step.set),
                    " (local ACS ", modes(step.first), ", distant ACS ",
                    modes(step.second), ")");
    case StepKind::wideband_above_base:
      return append(line, step.holds ? "iACS holds a mode above 12.65: oACS "
                                       "is iACS, no side needs to modify"
                                     : "iACS holds no mode above 12.65: the "
                                       "OM flags decide");
    case StepKind::wideband_greater_acs:
      // The order of the tests matters: without all five wideband modes in cSCS the ACS are not
      // compared, so choice is looked at only after holds.
      if (!step.holds) {
        return append(line,
                      "both sides may modify, but cSCS lacks a wideband "
                      "mode: both stay on iACS");
      }
      if (static_cast<Adaptation>(step.choice) == Adaptation::neither) {
        return append(line,
                      "both sides may modify and their ACS are equal: both "
                      "stay on iACS");
      }
      // first is the local ACS and second the distant one, while choice is the side that modifies,
      // which is the side with the smaller ACS. With the choice local the line therefore names the
      // distant ACS with the modes of second, and says that the local side modifies.
      return append(
          line,
          "both sides may modify and cSCS holds all five wideband modes: the ",
          other_side_name(step.choice), " ACS ",
          modes(static_cast<Adaptation>(step.choice) == Adaptation::local
                    ? step.second
                    : step.first),
          " is the greater, so the ", side_name(step.choice), " side modifies");
    case StepKind::wideband_oacs:
      return append(line, "optimised ACS (oACS): ", modes(step.set));
    // Writes nothing. explain_step passes on exactly the five kinds handled above, so a kind added
    // to its group needs a case here too, or its line stays empty.
    default:
      break;
  }
}

// The steps that find iACS and oACS of a narrow-band or single-mode pair.
void explain_oacs_step(WordsCursor& line, const DecisionStep& step,
                       Told& told) {
  auto modes = [](ModeSet set) { return Modes{set, false}; };
  switch (step.kind) {
    case StepKind::immediate_acs:
      if (step.first == 0) {
        return append(line,
                      "immediate common ACS (iACS): none, the two ACS have no "
                      "mode in common");
      }
      // first is the set of common modes and set is what became iACS. If they are equal nothing
      // was cut off, and the line does not speak of trimming.
      if (step.set == step.first) {
        append(line, "immediate common ACS (iACS): ", modes(step.set), ", ",
               common_modes(step.first), ",");
        put_lower_part(line, told, " a");
        return append(line, " of each with at most ", modes_count(step.count));
      }
      append(line, "immediate common ACS (iACS): ", modes(step.set), ", ",
             common_modes(step.first), " (", modes(step.first),
             ") trimmed from the top to");
      put_lower_part(line, told, " a");
      return append(line, " of each with at most ", modes_count(step.count));
    case StepKind::unchanged_common_modes:
      if (step.set == 0) {
        return append(line, "the two ACS have no mode in common");
      }
      // The same words serve both results: " is " or " are ", then "not " if holds is false, then
      // the lower part. Only a set that is a lower part of each ACS becomes oACS.
      append(line, common_modes(step.set), ", ", modes(step.set), ",",
             is_or_are(step.set), step.holds ? "" : "not ");
      put_lower_part(line, told, "a");
      return append(line, " of each ACS",
                    step.holds ? ": oACS is that set" : "");
    // choice is the side that may modify, second its SCS and first the ACS of the other side; set
    // is what the two have in common. It becomes oACS only if it is a lower part of that ACS and
    // within the count.
    case StepKind::adapting_candidate:
      if (step.set == 0) {
        return append(line, "the ", side_name(step.choice), " SCS ",
                      modes(step.second), " holds no mode of the ",
                      other_side_name(step.choice), " ACS ", modes(step.first));
      }
      append(line, "the ", side_name(step.choice), " SCS ", modes(step.second),
             " holds ", modes(step.set), " of the ",
             other_side_name(step.choice), " ACS ", modes(step.first),
             step.holds ? ", " : ", not ");
      put_lower_part(line, told, "a");
      append(line, " of it with at most ", modes_count(step.count));
      return append(line, step.holds ? ": oACS is that set" : "");
    case StepKind::trimmed:
      if (step.first == 0)
        return append(line, "nothing to trim: oACS is empty");
      append(line, "trimmed from the top to c_MACS ", step.count, " and");
      put_lower_part(line, told, " a");
      return append(line, " of each ACS whose side may not modify: ",
                    modes(step.first), " gives oACS ", modes(step.set));
    case StepKind::selection:
      return explain_selection(line, step, told);
    default:
      break;
  }
}

// A single-mode rule computes iACS or oACS anew: says what it replaces.
void append_replaced(WordsCursor& line, std::string_view name,
                     const DecisionStep& step, std::string_view earlier) {
  auto modes = [](ModeSet set) { return Modes{set, false}; };
  // Equality is tested before emptiness, so that an empty set replaced by an empty one reads "the
  // same as" and not as a replacement.
  if (step.replaced == step.set) {
    return append(line, "; the same as the ", name, " ", earlier);
  }
  if (step.replaced == 0) {
    return append(line, "; this replaces the empty ", name, " ", earlier);
  }
  append(line, "; this replaces ", name, " ", modes(step.replaced), " ",
         earlier);
}

// The first single-mode rule: TFO at once only where both ACS are the same
// one mode; iACS is the modes they share.
void explain_single_mode_acs(WordsCursor& line, const DecisionStep& step) {
  auto modes = [](ModeSet set) { return Modes{set, false}; };
  if (step.holds) {
    append(line, "single mode: both ACS are the one mode ", modes(step.set),
           ", which is iACS");
    return append_replaced(line, "iACS", step, "of the common sets");
  }
  append(line, "single mode: iACS ", modes(step.set),
         count_modes(step.set) == 1 ? ", the mode that both ACS hold"
                                    : ", the modes that both ACS hold");
  append_replaced(line, "iACS", step, "of the common sets");
  // The rest of the line gives the reason why holds is false: either no common mode, or an ACS
  // with more than one.
  append(line, "; TFO at once needs both ACS to be the same one mode, but ");
  if (step.set == 0) {
    return append(line, "the local ACS ", modes(step.first),
                  " and the distant ACS ", modes(step.second),
                  " have no mode in common");
  }
  std::string_view between;
  for (auto [name, acs] :
       {std::pair{"local", step.first}, std::pair{"distant", step.second}}) {
    // Only an ACS that stands in the way is named. At least one is, because two ACS of one mode
    // each with a mode in common would be the same and would have returned above. For local 7.40
    // and distant 7.40 5.90 only the distant ACS is named, with "2 modes".
    if (count_modes(acs) == 1) continue;
    append(line, between, "the ", std::string_view(name), " ACS ", modes(acs),
           " holds ", modes_count(count_modes(acs)));
    between = " and ";
  }
}

// The single-mode rules of UMTS_AMR against UMTS_AMR_2.
void explain_single_mode_step(WordsCursor& line, const DecisionStep& step) {
  auto modes = [](ModeSet set) { return Modes{set, false}; };
  switch (step.kind) {
    case StepKind::single_mode_acs:
      return explain_single_mode_acs(line, step);
    case StepKind::fixed_side_modes:
      return append(line, "only the ", side_name(step.choice),
                    " side may modify; the ", other_side_name(step.choice),
                    " ACS ", modes(step.set),
                    step.holds ? " is one mode" : " has more than one mode");
    case StepKind::adapted_mode:
      append(line, "the ", side_name(step.choice), " SCS ", modes(step.first),
             " and the ", other_side_name(step.choice), " ACS ",
             modes(step.second), " have in common iACS ", modes(step.set));
      if (step.holds) {
        append(line, ": the ", side_name(step.choice), " side can adapt to it");
      } else {
        append(line, ": no common mode");
      }
      return append_replaced(line, "iACS", step, "of both ACS");
    case StepKind::preference_list:
      // An empty oACS has no first mode to name. Both results say what became of the selection's
      // oACS, whose line comes earlier and points ahead to this rule.
      if (step.set == 0) {
        append(line,
               "both sides adapt: cSCS is empty, it holds no mode of the "
               "preference list");
        return append_replaced(line, "oACS", step, "of the selection above");
      }
      append(line, "both sides adapt: oACS ", modes(step.set),
             ", the first mode of the preference list ",
             Order{kNoHrSingleModeOrder}, " that cSCS ", modes(step.first),
             " holds");
      return append_replaced(line, "oACS", step, "of the selection above");
    default:
      break;
  }
}

void explain_step(WordsCursor& line, const DecisionStep& step, Told& told) {
  // The family comes from Told because kinds such as common_scs and same_acs occur in lines whose
  // sets may be narrow-band or wideband, and the step itself does not say which.
  bool wideband = told.wideband;
  auto modes = [wideband](ModeSet set) { return Modes{set, wideband}; };
  switch (step.kind) {
    case StepKind::wideband_base_modes:
    case StepKind::wideband_common_acs:
    case StepKind::wideband_above_base:
    case StepKind::wideband_greater_acs:
    case StepKind::wideband_oacs:
      return explain_wideband_step(line, step);
    case StepKind::immediate_acs:
    case StepKind::unchanged_common_modes:
    case StepKind::adapting_candidate:
    case StepKind::trimmed:
    case StepKind::selection:
      return explain_oacs_step(line, step, told);
    case StepKind::single_mode_acs:
    case StepKind::fixed_side_modes:
    case StepKind::adapted_mode:
    case StepKind::preference_list:
      return explain_single_mode_step(line, step);
    case StepKind::branch:
      return explain_branch(line, step);
    case StepKind::common_scs:
      return append(line, "common SCS (cSCS): ", modes(step.set),
                    " (local SCS ", modes(step.first), ", distant SCS ",
                    modes(step.second), ")");
    case StepKind::common_macs:
      // Here first and second are plain numbers, so they are passed unwrapped and printed in
      // decimal.
      return append(line, "common MACS (c_MACS): ", step.count,
                    ", the smaller of the local MACS ", step.first,
                    " and the distant MACS ", step.second);
    case StepKind::om_flags:
      return explain_om_flags(line, step, wideband);
    case StepKind::same_acs:
      if (step.holds) {
        return append(line, "the local and the distant ACS are equal, ",
                      modes(step.first),
                      ": TFO on iACS at once, nothing to optimise");
      }
      return append(line, "the local ACS ", modes(step.first),
                    " and the distant ACS ", modes(step.second), " differ");
    case StepKind::fr_hr_matching:
      return explain_fr_hr_matching(line, step);
    case StepKind::acceptable:
      return explain_acceptable(line, step);
    case StepKind::same_iacs_oacs:
      if (step.holds) {
        return append(line, "oACS equals iACS, ", modes(step.first),
                      ": TFO on iACS at once, nothing to change");
      }
      return append(line, "oACS ", modes(step.second), " differs from iACS ",
                    modes(step.first));
    case StepKind::lower_part:
      append(line, "iACS ", modes(step.first),
             step.holds ? " is the" : " is not a");
      // The article is empty because " is the" or " is not a" already ends the text before it.
      put_lower_part(line, told, "");
      append(line, " of oACS ", modes(step.second));
      return append(line, step.holds
                              ? ": TFO on iACS at once, then optimisation to "
                                "oACS"
                              : ": TFO only after the change to oACS");
    // Leaves the switch for the two lines after it. With no default, a compiler that warns about
    // unhandled enumerators can point out a new StepKind that has no words yet.
    case StepKind::verdict:
      break;
  }
  append(line, "verdict: ");
  append_verdict_words(line, static_cast<Verdict>(step.choice));
}

}  // namespace

void append_explanation(std::string& text, const DecisionSteps& steps) {
  WordsCursor line = words_cursor(text);
  // Made anew for each decision, so every explanation defines a lower part for itself, even when
  // several are appended to the same text.
  Told told;
  for (std::size_t i = 0; i < steps.count; ++i) {
    const DecisionStep& step = steps.steps.at(i);
    // Taken over before the step is worded, so that the branch step and everything after it see
    // the same family.
    if (step.kind == StepKind::branch) {
      auto branch = static_cast<Branch>(step.choice);
      told.wideband = branch == Branch::fixed_wideband ||
                      branch == Branch::adaptive_wideband;
      told.single_mode = branch == Branch::single_mode;
    }
    explain_step(line, step, told);
    // Must run between the step's words and the line feed: the definition belongs to the end of
    // the line that first names a lower part, whatever the kind of step.
    tell_lower_part(line, told);
    put(line, '\n');
  }
  finish_words(line);
}

std::vector<std::string> explain_steps(const DecisionSteps& steps) {
  std::string text;
  append_explanation(text, steps);
  std::vector<std::string> lines;
  // One line feed is written for each step and none inside a step's words, so the number of lines
  // is the number of steps.
  lines.reserve(steps.count);
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end));
    // Relies on the line feed that append_explanation puts after every step, the last included. On
    // a line without one, end would be npos, end + 1 would be 0 and the loop would not end.
    rest.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace tfo
