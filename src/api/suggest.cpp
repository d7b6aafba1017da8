#include <algorithm>
#include <string>
#include <vector>

#include "api/best_candidates.h"
#include "api/config_line.h"
#include "api/memory_sink.h"
#include "api/no_suggestions.h"
#include "api/printed_verdict.h"
#include "api/side_variants.h"
#include "api/type_variants.h"
#include "decision/decide_tfo.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

// The candidates of one case, decided on their records as the console
// decides the record its parser fills in, and the best of them kept.
struct Search {
  Outcome own;      // the case's own outcome, to be bettered
  Output& discard;  // takes the verdicts the decision writes
  BestCandidates best;
  std::uint32_t tried = 0;
  // The best outcome of one side changed alone, within its type or not.
  Outcome best_one_side = Outcome::not_possible;
};

// Decides the line of `local` and `distant`, and keeps it where it is
// better than the case's own; `other_type`: one of them takes another codec
// type. `pair`: both sides change, and the line is not decided where it
// could not be kept; else one side alone, whose outcome counts towards
// `best_one_side`.
void try_sides(Search& search, const SideVariant& local,
               const SideVariant& distant, bool other_type, bool pair = true) {
  const int changes = local.change.count + distant.change.count;
  const std::uint32_t order = search.tried++;
  // A full store of immediate TFO that ranks before it takes nothing more.
  // A change of one side is decided whatever, as its outcome says whether
  // pairs are tried.
  if (pair && !may_enter(search.best, other_type, changes)) return;
  DecisionContext context;
  put_side(context, Side::local, local.record);
  put_side(context, Side::distant, distant.record);
  const Verdict verdict = decide_TFO(context, search.discard);
  const Outcome outcome = verdict_entry(verdict).outcome;
  if (!pair) search.best_one_side = std::min(search.best_one_side, outcome);
  if (outcome >= search.own) return;
  offer(search.best,
        {outcome, verdict, other_type, changes, order, &local, &distant});
}

// Each variant of one side against the other side as it is.
void try_one_side(Search& search, const std::vector<SideVariant>& locals,
                  const std::vector<SideVariant>& distants,
                  const SideVariant& own_local, const SideVariant& own_distant,
                  bool other_type) {
  for (const SideVariant& local : locals) {
    try_sides(search, local, own_distant, other_type, false);
  }
  for (const SideVariant& distant : distants) {
    try_sides(search, own_local, distant, other_type, false);
  }
}

// Each variant of the local side with each of the distant side.
void try_pairs(Search& search, const std::vector<SideVariant>& locals,
               const std::vector<SideVariant>& distants, bool other_type) {
  for (const SideVariant& local : locals) {
    for (const SideVariant& distant : distants) {
      try_sides(search, local, distant, other_type);
    }
  }
}

Suggestion in_words(const Candidate& candidate) {
  Suggestion suggestion;
  suggestion.line =
      config_line(candidate.local->config, candidate.distant->config);
  suggestion.verdict_id = candidate.verdict;
  suggestion.verdict = printed_verdict(candidate.verdict);
  suggestion.outcome = candidate.outcome;
  suggestion.change = candidate.local->change.text;
  // An unchanged side has empty text, so the comma appears only when both sides changed, as in
  // "local: 0 → 1, distant: 2 → 1".
  if (!suggestion.change.empty() && !candidate.distant->change.text.empty()) {
    suggestion.change += ", ";
  }
  suggestion.change += candidate.distant->change.text;
  suggestion.changes = candidate.changes;
  return suggestion;
}

}  // namespace

Suggestions suggest(std::string_view line, std::size_t limit) {
  const CaseResult start = decide_case(line);
  Suggestions suggestions;
  suggestions.accepted = start.accepted;
  suggestions.errors = start.errors;
  if (!start.accepted) return suggestions;
  if (start.outcome == Outcome::immediate) {
    say_why_none(suggestions, NoSuggestionReason::already_immediate, start);
    return suggestions;
  }
  if (limit == 0) {
    say_why_none(suggestions, NoSuggestionReason::none_asked, start);
    return suggestions;
  }

  std::unique_ptr<Output> discard = discarding_output();
  Search search{start.outcome, *discard, {}};
  search.best.limit = limit;
  const SideVariant own_local = own_side(start.local, Side::local);
  const SideVariant own_distant = own_side(start.distant, Side::distant);
  const std::vector<SideVariant> locals =
      side_variants(start.local, Side::local);
  const std::vector<SideVariant> distants =
      side_variants(start.distant, Side::distant);
  try_one_side(search, locals, distants, own_local, own_distant, false);
  // Both sides at once, whenever no one side alone gives immediate TFO.
  if (search.best_one_side != Outcome::immediate) {
    try_pairs(search, locals, distants, false);
  }
  // Another codec type for one side, ranked after every change within the
  // types of the same outcome; with the other side changed within its type
  // too, whenever no side changed alone gives immediate TFO. Nothing of it
  // gets in where the store is full of immediate TFO within the types. The
  // candidates kept point into these variants until they are put into words.
  std::vector<SideVariant> local_types;
  std::vector<SideVariant> distant_types;
  if (may_enter(search.best, true, 1)) {
    const bool numbered_local = start.local.given == Given::number;
    local_types = type_variants(start.local, Side::local, numbered_local);
    distant_types = type_variants(start.distant, Side::distant, numbered_local);
    try_one_side(search, local_types, distant_types, own_local, own_distant,
                 true);
    if (search.best_one_side != Outcome::immediate) {
      try_pairs(search, local_types, distants, true);
      try_pairs(search, locals, distant_types, true);
    }
  }
  for (const Candidate& candidate : best_first(search.best)) {
    suggestions.list.push_back(in_words(candidate));
  }
  if (suggestions.list.empty()) {
    const bool never_meet = !start.steps.empty() &&
                            start.steps.front().kind == StepKind::branch &&
                            start.steps.front().choice ==
                                static_cast<std::uint8_t>(Branch::not_possible);
    say_why_none(suggestions,
                 never_meet ? NoSuggestionReason::types_never_meet
                            : NoSuggestionReason::best_reachable,
                 start, search.tried);
  }
  return suggestions;
}

}  // namespace tfo
