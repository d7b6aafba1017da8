#ifndef TFO_API_BEST_CANDIDATES_H
#define TFO_API_BEST_CANDIDATES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "api/side_variants.h"
#include "decision/verdict.h"

namespace tfo {

// One candidate line that gives a better outcome: its two sides (either may
// be the case's own), what the decision said, whether a side takes another
// codec type, how much it changes, and where it came in the order tried.
struct Candidate {
  Outcome outcome = Outcome::not_possible;
  Verdict verdict = Verdict::not_possible;
  bool other_type = false;
  int changes = 0;
  std::uint32_t order = 0;
  const SideVariant* local = nullptr;
  const SideVariant* distant = nullptr;
};

// Whether `a` goes before `b`: the better outcome, then the one that keeps
// both codec types, then the fewer changes, then the one tried first.
bool ranks_before(const Candidate& a, const Candidate& b);

// The best `limit` candidates offered so far, the worst of them on top of a
// heap: a search keeps only what it may still return.
struct BestCandidates {
  std::size_t limit = 0;
  std::vector<Candidate> heap;
};

// False where a candidate of `changes` (`other_type`: with another codec
// type for a side), tried after every one offered so far, could not get in
// whatever its outcome: the store is full and its worst already gives
// immediate TFO and ranks no lower by codec type and changes.
bool may_enter(const BestCandidates& best, bool other_type, int changes);

// Keeps `candidate` if it is among the best `limit` so far.
void offer(BestCandidates& best, const Candidate& candidate);

// The candidates kept, best first; the store is left empty.
std::vector<Candidate> best_first(BestCandidates& best);

}  // namespace tfo

#endif
