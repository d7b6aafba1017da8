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
// as the parser left them, and its tail once decided.
struct TailJob {
  DecisionContext context;
  LineShape shape;
  std::string tail;
};

struct TailDeciders;

#if !defined(__wasi__)
// A thread that decides jobs beside the tool, with its own scratch.
struct TailHelper {
  TailDeciders* deciders = nullptr;  // set before it starts
  TailScratch scratch = tail_scratch();
  HelperThread thread;
};
#endif

// Decides the tail jobs of a batch of lines on the tool's own thread and on
// helpers that it starts with the first batch, where the tools have threads
// and the process more than one processor: one helper, and a second where
// there are processors for it too. A round holds the jobs of one batch: a
// helper takes each job as soon as the tool has added it, while the tool
// reads and parses the rest of the batch, and once the batch is complete
// the tool takes those still left. Where the system refuses a helper, the
// others and the tool's thread decide its share; the tails are the same
// either way.
struct TailDeciders {
  static constexpr std::size_t kJobs = 512;  // the most a round holds
  // jobs[i] is the tool's until `added` passes i, then a helper's or the
  // tool's, whichever takes it (`next`), until the round ends.
  std::vector<TailJob> jobs = std::vector<TailJob>(kJobs);
  std::size_t count = 0;              // the tool's own count of jobs added
  std::atomic<std::size_t> added{0};  // the jobs added to the round
  std::atomic<std::size_t> next{0};   // the next job not yet taken
  std::atomic<bool> complete{false};  // no more jobs come in the round
  TailScratch own = tail_scratch();
#if !defined(__wasi__)
  static constexpr std::size_t kHelpers = 2;  // the most that run
  // A step of `begun` for each round begun, and one for the end (`ending`
  // set before it); a step of `done` from each helper for each round whose
  // part it has done.
  StepCount begun;
  StepCount done;
  bool ending = false;
  // The tool's own thread alone: the rounds begun, whether the helpers were
  // started, and the helpers (each, once it runs, takes part in every
  // round).
  std::uint64_t rounds = 0;
  bool started = false;
  TailHelper helpers[kHelpers];
#endif
};

// Begins a round without jobs.
void begin_tail_round(TailDeciders& deciders);

// A job of the round for the configuration in `context` and `shape`
// (fewer than kJobs in a round); returns its index.
std::size_t add_tail_job(TailDeciders& deciders, const DecisionContext& context,
                         const LineShape& shape);

// Ends the round once each of its jobs is decided.
void finish_tail_round(TailDeciders& deciders);

// Ends the helpers that run.
void stop_tail_deciders(TailDeciders& deciders);

}  // namespace tfo

#endif
