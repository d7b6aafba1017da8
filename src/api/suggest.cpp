#include <algorithm>
#include <string>
#include <vector>

#include "api/change_text.h"
#include "api/config_line.h"
#include "api/side_variants.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

// Decides the line of the two sides and adds it to `found` when the console
// takes it and its outcome is better than that of the case `start`.
void try_sides(const CaseResult& start, const SideConfig& local,
               const SideConfig& distant, std::vector<Suggestion>& found) {
  std::string line = config_line(local, distant);
  CaseResult result = decide_case(line);
  if (!result.accepted || result.outcome >= start.outcome) return;
  Change change;
  describe_side_change("local", start.local, local, change);
  describe_side_change("distant", start.distant, distant, change);
  found.push_back({std::move(line), result.verdict_id,
                   std::move(result.verdict), result.outcome,
                   std::move(change.text), change.count});
}

}  // namespace

Suggestions suggest(std::string_view line, std::size_t limit) {
  const CaseResult start = decide_case(line);
  Suggestions suggestions;
  suggestions.accepted = start.accepted;
  suggestions.errors = start.errors;
  if (!start.accepted || start.outcome == Outcome::immediate) {
    return suggestions;
  }

  // Better cases in the order they were tried.
  std::vector<Suggestion> found;
  const std::vector<SideConfig> locals = side_variants(start.local);
  const std::vector<SideConfig> distants = side_variants(start.distant);
  for (const SideConfig& local : locals) {
    try_sides(start, local, start.distant, found);
  }
  for (const SideConfig& distant : distants) {
    try_sides(start, start.local, distant, found);
  }
  // Two numbers at once, where neither alone does any better.
  if (found.empty() && start.form == Form::both_by_number) {
    for (const SideConfig& local : locals) {
      for (const SideConfig& distant : distants) {
        try_sides(start, local, distant, found);
      }
    }
  }

  std::stable_sort(found.begin(), found.end(),
                   [](const Suggestion& a, const Suggestion& b) {
                     if (a.outcome != b.outcome) return a.outcome < b.outcome;
                     return a.changes < b.changes;
                   });
  if (found.size() > limit) found.resize(limit);
  suggestions.list = std::move(found);
  return suggestions;
}

}  // namespace tfo
