#ifndef TFO_API_HELPFUL_CHANGES_H
#define TFO_API_HELPFUL_CHANGES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/decision_context.h"
#include "tfo/tfo.h"

namespace tfo {

// A distinct case of a batch: both sides as the console took them, its
// outcome, and how many case lines gave it.
struct BatchCase {
  SideConfig local;
  SideConfig distant;
  Outcome outcome = Outcome::not_possible;
  std::uint64_t lines = 0;
};

// The single replacement of one side configuration that brings the most case
// lines of a batch to a better outcome.
struct HelpfulChange {
  Side side = Side::local;
  SideConfig config;                     // the side configuration as read
  std::uint64_t cases = 0;               // case lines it takes part in
  std::uint64_t short_of_immediate = 0;  // those short of immediate TFO
  bool found = false;  // a replacement betters at least one case line
  SideConfig replacement;
  std::string change;  // the words, as a suggestion words it
  // Case lines by outcome, in Outcome's order, as they are and with the
  // replacement (as they are where none is found).
  std::array<std::uint64_t, 4> before{};
  std::array<std::uint64_t, 4> after{};
  std::uint64_t better = 0;  // case lines the replacement makes better
  std::uint64_t worse = 0;   // and worse
  // Indexes into the cases given, ascending.
  std::vector<std::size_t> better_cases;
  std::vector<std::size_t> worse_cases;
  // Distinct cases the candidates were judged over, and those the side
  // configuration takes part in. The replacement's counts are over all of
  // them, whatever the number judged.
  std::size_t judged = 0;
  std::size_t distinct = 0;
};

struct HelpfulChanges {
  std::vector<HelpfulChange> list;
  // Some configuration's candidates were judged over its most frequent
  // cases alone, and which, in words: "candidates judged within 2,000,000
  // decisions for each configuration, the most frequent distinct cases
  // first: 3,412 of 20,000 for local UMTS_AMR ---xxxxx xxxxxxxx 8 y; ...";
  // "" where the bound did not apply.
  bool bounded = false;
  std::string bound;
};

// The most decisions spent on choosing the replacement of one side
// configuration: its candidates times the distinct cases they are judged
// over. Where a configuration takes part in more distinct cases than that
// allows, the candidates are judged over its most frequent ones.
inline constexpr std::size_t kHelpfulChangeDecisions = 2'000'000;

// The changes that help most: for the `top` side configurations (a side, a
// codec type and its configuration as read, by number or explicit) that take
// part in the most case lines short of immediate TFO (ties: the first met,
// the local side of a case before its distant side), every candidate the
// suggestion search tries for that side alone (`side_variants`, then
// `type_variants`), decided with each partner side unchanged as the console
// decides the line; the winner brings the most case lines to a better
// outcome, then makes the fewest worse, then keeps the codec type, changes
// least and was tried first. Configurations of no case line short of
// immediate TFO are left out.
// `decisions`: the bound for each configuration, as above.
HelpfulChanges helpful_changes(std::span<const BatchCase> cases,
                               std::size_t top = 10,
                               std::size_t decisions = kHelpfulChangeDecisions);

}  // namespace tfo

#endif
