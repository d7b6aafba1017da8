/*
 * Keeps a bounded heap under ranks_before, so its front is the candidate that ranks last and a
 * full store need compare a newcomer with that one alone; best_first then sorts what is left.
 */
#include "api/best_candidates.h"

#include <algorithm>
#include <tuple>

namespace tfo {

bool ranks_before(const Candidate& a, const Candidate& b) {
  return std::tie(a.outcome, a.other_type, a.changes, a.order) <
         std::tie(b.outcome, b.other_type, b.changes, b.order);
}

bool may_enter(const BestCandidates& best, bool other_type, int changes) {
  if (best.heap.size() < best.limit) return true;
  // With a limit of 0 the store is full yet empty, and has no front to read.
  if (best.heap.empty()) return false;
  const Candidate& worst = best.heap.front();
  // At best immediate TFO, and tried after the worst kept.
  return std::make_tuple(Outcome::immediate, other_type, changes) <
         std::make_tuple(worst.outcome, worst.other_type, worst.changes);
}

void offer(BestCandidates& best, const Candidate& candidate) {
  if (best.heap.size() < best.limit) {
    best.heap.push_back(candidate);
    std::push_heap(best.heap.begin(), best.heap.end(), ranks_before);
    return;
  }
  if (best.heap.empty() || !ranks_before(candidate, best.heap.front())) return;
  // pop_heap moves the worst to the back, where the newcomer overwrites it, so the size stays at
  // the limit.
  std::pop_heap(best.heap.begin(), best.heap.end(), ranks_before);
  best.heap.back() = candidate;
  std::push_heap(best.heap.begin(), best.heap.end(), ranks_before);
}

std::vector<Candidate> best_first(BestCandidates& best) {
  // Sorts ascending by ranks_before, which puts the best first.
  std::sort_heap(best.heap.begin(), best.heap.end(), ranks_before);
  return std::move(best.heap);
}

}  // namespace tfo
