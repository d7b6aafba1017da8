#ifndef TFO_QUERY_TAIL_DECIDERS_H
#define TFO_QUERY_TAIL_DECIDERS_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "api/decided_tail.h"
#include "config/decision_context.h"
#include "config/line_parser.h"

// The WebAssembly build has no threads.
#if !defined(__wasi__)
#include "io/helper_thread.h"
#endif

namespace tfo {

// An accepted configuration that no tail in the memo answers: its fields
// as the parser left them, and its tail once decided. The string keeps its
// room from round to round.
struct TailJob {
  DecisionContext context;
  LineShape shape;
  std::string tail;
};

// The jobs of one batch of lines. jobs[i] is the tool's until `added`
// passes i, then a helper's or the thread's that waits for the round,
// whichever takes it (`next`), until it is `decided`; from then on, until
// the round's place is taken by a later one, its tail is read alone.
struct TailRound {
  static constexpr std::size_t kJobs = 512;  // the most a round holds
  std::vector<TailJob> jobs = std::vector<TailJob>(kJobs);
  std::size_t count = 0;              // the tool's own count of jobs added
  std::atomic<std::size_t> added{0};  // the jobs added to the round
  std::atomic<std::size_t> next{0};   // the next job not yet taken
  std::atomic<bool> complete{false};  // no more jobs come in the round
#if !defined(__wasi__)
  // A step for each job added and one for the round's completion, for the
  // helpers that wait for a job; a step for each job decided, for the
  // threads that wait for the round's tails.
  StepCount news;
  StepCount decided;
#else
  std::size_t decided = 0;
#endif
};

struct TailDeciders;

#if !defined(__wasi__)
// A thread that decides jobs beside the tool, with its own scratch. The
// helpers take the rounds in their order, each at its own pace: a step of
// `done` for each round whose part it has done.
struct TailHelper {
  TailDeciders* deciders = nullptr;  // set before it starts
  TailScratch scratch = tail_scratch();
  StepCount done;
  HelperThread thread;
};
#endif

// Decides the tail jobs of the batches of lines on helpers that the tool
// starts with the first round, where the tools have threads and the
// process more than one processor (a second and a third helper where there
// are processors for them too), and on the threads that wait for a round.
// A round holds the jobs of one batch: a helper takes each job as soon as
// the tool has added it, while the tool reads and parses the rest of the
// batch and the next one. The rounds of kRounds batches in a row are held
// at once, each in a place of its own, so that the tool goes on reading
// while the batches before are put together and written: whoever needs a
// round's tails waits for it (wait_for_tail_round), taking the jobs still
// left. Where the system refuses a helper, the others and the waiting
// threads decide its share; the tails are the same either way.
struct TailDeciders {
  static constexpr std::size_t kRounds = 4;
  TailRound rounds[kRounds];
  TailScratch own = tail_scratch();  // the tool's own thread's
  // The rounds begun: round r is in rounds[r % kRounds].
  std::uint64_t begun_rounds = 0;
#if !defined(__wasi__)
  static constexpr std::size_t kHelpers = 3;  // the most that run
  // A step of `begun` for each round begun, and one for the end (`ending`
  // set before it).
  StepCount begun;
  bool ending = false;
  // The tool's own thread alone: whether the helpers were started, and the
  // helpers (each, once it runs, takes part in every round).
  bool started = false;
  TailHelper helpers[kHelpers];
#endif
};

// Begins the next round, without jobs, in the place of the round kRounds
// before it, which everyone is done with (the tool's own thread's).
// Returns its number.
std::uint64_t begin_tail_round(TailDeciders& deciders);

// A job of the round begun last for the configuration in `context` and
// `shape` (fewer than kJobs in a round); returns its index.
std::size_t add_tail_job(TailDeciders& deciders, const DecisionContext& context,
                         const LineShape& shape);

// No more jobs come in the round begun last.
void complete_tail_round(TailDeciders& deciders);

// Waits until every job of round `round`, complete, is decided, taking
// those still left with `scratch`; returns the round.
const TailRound& wait_for_tail_round(TailDeciders& deciders,
                                     std::uint64_t round, TailScratch& scratch);

// Waits until every round still held is decided, taking the jobs left with
// the tool's scratch: no thread that waits for one of them waits on.
void decide_rounds_held(TailDeciders& deciders);

// Ends the helpers that run.
void stop_tail_deciders(TailDeciders& deciders);

}  // namespace tfo

#endif
