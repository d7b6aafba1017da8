#include "query/tail_deciders.h"

#if !defined(__wasi__)
#include <sched.h>

#include "io/helper_thread.h"
#endif

namespace tfo {
namespace {

// Takes the next job added and not yet taken, if there is one.
bool take_job(TailDeciders& deciders, TailScratch& scratch) {
  std::size_t i = deciders.next.load(std::memory_order_relaxed);
  do {
    if (i >= deciders.added.load(std::memory_order_acquire)) return false;
  } while (!deciders.next.compare_exchange_weak(i, i + 1,
                                                std::memory_order_relaxed));
  TailJob& job = deciders.jobs[i];
  job.tail.assign(decided_tail(job.context, job.shape, scratch));
  return true;
}

// Takes jobs until the round is complete and none is left.
void take_jobs(TailDeciders& deciders, TailScratch& scratch) {
  for (;;) {
    if (take_job(deciders, scratch)) continue;
    if (deciders.complete.load(std::memory_order_acquire)) {
      // Every job was added before the round was complete.
      while (take_job(deciders, scratch)) {
      }
      return;
    }
#if !defined(__wasi__)
    ::sched_yield();
#endif
  }
}

#if !defined(__wasi__)
// A helper's stack: deciding takes little.
constexpr std::size_t kHelperStack = std::size_t{256} * 1024;

constexpr int kProcessorsForTwo = 6;

void* run_helper(void* context) {
  auto& helper = *static_cast<TailHelper*>(context);
  TailDeciders& deciders = *helper.deciders;
  for (std::uint64_t seen = 1;; ++seen) {
    wait_for_steps(deciders.begun, seen);
    if (deciders.ending) return nullptr;
    take_jobs(deciders, helper.scratch);
    take_step(deciders.done);
  }
}

// How many helpers run.
std::size_t helpers_running(const TailDeciders& deciders) {
  std::size_t running = 0;
  for (const TailHelper& helper : deciders.helpers) {
    if (helper.thread.started) ++running;
  }
  return running;
}

// Starts the helpers with the first round, where the tools have threads: a
// second one only where the process has a processor for each thread that
// then runs (the tool's, the writer's, the batch thread's and both
// helpers') and one to spare. Returns how many run.
std::size_t start_helpers(TailDeciders& deciders) {
  if (!deciders.started) {
    deciders.started = true;
    for (std::size_t i = 0; i < TailDeciders::kHelpers; ++i) {
      TailHelper& helper = deciders.helpers[i];
      helper.deciders = &deciders;
      bool wanted = TFO_QUERY_THREADS != 0 &&
                    (i == 0 || usable_processors() >= kProcessorsForTwo);
      helper_thread_runs(helper.thread, wanted, run_helper, &helper,
                         kHelperStack);
    }
  }
  return helpers_running(deciders);
}
#endif

}  // namespace

void begin_tail_round(TailDeciders& deciders) {
  deciders.count = 0;
  deciders.added.store(0, std::memory_order_relaxed);
  deciders.next.store(0, std::memory_order_relaxed);
  deciders.complete.store(false, std::memory_order_relaxed);
#if !defined(__wasi__)
  if (start_helpers(deciders) > 0) {
    ++deciders.rounds;
    take_step(deciders.begun);
  }
#endif
}

std::size_t add_tail_job(TailDeciders& deciders, const DecisionContext& context,
                         const LineShape& shape) {
  TailJob& job = deciders.jobs[deciders.count];
  job.context = context;
  job.shape = shape;
  deciders.added.store(++deciders.count, std::memory_order_release);
  return deciders.count - 1;
}

void finish_tail_round(TailDeciders& deciders) {
  deciders.complete.store(true, std::memory_order_release);
  take_jobs(deciders, deciders.own);
#if !defined(__wasi__)
  std::size_t running = helpers_running(deciders);
  if (running > 0) wait_for_steps(deciders.done, deciders.rounds * running);
#endif
}

void stop_tail_deciders(TailDeciders& deciders) {
#if !defined(__wasi__)
  if (helpers_running(deciders) == 0) return;
  deciders.ending = true;
  take_step(deciders.begun);
  for (TailHelper& helper : deciders.helpers) {
    join_helper_thread(helper.thread);
  }
#else
  (void)deciders;
#endif
}

}  // namespace tfo
