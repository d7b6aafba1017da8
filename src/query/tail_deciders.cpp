#include "query/tail_deciders.h"

#include <algorithm>

#if !defined(__wasi__)
#include "io/helper_thread.h"
#endif

namespace tfo {
namespace {

TailRound& round_of(TailDeciders& deciders, std::uint64_t round) {
  return deciders.rounds[round % TailDeciders::kRounds];
}

// Takes the next job added and not yet taken, if there is one.
bool take_job(TailRound& round, TailScratch& scratch) {
  std::size_t i = round.next.load(std::memory_order_relaxed);
  do {
    if (i >= round.added.load(std::memory_order_acquire)) return false;
  } while (
      !round.next.compare_exchange_weak(i, i + 1, std::memory_order_relaxed));
  TailJob& job = round.jobs[i];
  job.tail.assign(decided_tail(job.context, job.shape, scratch));
#if !defined(__wasi__)
  take_step(round.decided);
#else
  ++round.decided;
#endif
  return true;
}

// Takes jobs until the round is complete and none is left, sleeping while
// the tool reads the lines that bring the next (a read that may wait).
void take_jobs(TailRound& round, TailScratch& scratch) {
  for (;;) {
#if !defined(__wasi__)
    std::uint64_t seen = round.news.steps.load(std::memory_order_acquire);
#endif
    if (take_job(round, scratch)) continue;
    if (round.complete.load(std::memory_order_acquire)) {
      // Every job was added before the round was complete.
      while (take_job(round, scratch)) {
      }
      return;
    }
#if !defined(__wasi__)
    wait_for_steps(round.news, seen + 1);
#endif
  }
}

#if !defined(__wasi__)
// A helper's stack: deciding takes little.
constexpr std::size_t kHelperStack = std::size_t{256} * 1024;

// The processors the process needs for each helper: the first beside the
// tool's thread, and the others where there is one for each thread that
// then runs (the tool's, the batch writer's lanes and the helpers) and
// one to spare: the second from six on, the third from eight, with three
// lanes.
constexpr int kProcessorsFor[TailDeciders::kHelpers] = {2, 6, 8};

void* run_helper(void* context) {
  auto& helper = *static_cast<TailHelper*>(context);
  TailDeciders& deciders = *helper.deciders;
  for (std::uint64_t seen = 1;; ++seen) {
    wait_for_steps(deciders.begun, seen);
    if (deciders.ending) return nullptr;
    take_jobs(round_of(deciders, seen - 1), helper.scratch);
    take_step(helper.done);
  }
}

// Waits until every helper that runs has done its part of the first
// `rounds` rounds.
void wait_for_helpers(TailDeciders& deciders, std::uint64_t rounds) {
  for (TailHelper& helper : deciders.helpers) {
    if (helper.thread.started) wait_for_steps(helper.done, rounds);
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

// Starts the helpers with the first round, where the tools have threads
// and the processors for them (kProcessorsFor). Returns how many run.
std::size_t start_helpers(TailDeciders& deciders) {
  if (!deciders.started) {
    deciders.started = true;
    for (std::size_t i = 0; i < TailDeciders::kHelpers; ++i) {
      TailHelper& helper = deciders.helpers[i];
      helper.deciders = &deciders;
      bool wanted =
          TFO_QUERY_THREADS != 0 && usable_processors() >= kProcessorsFor[i];
      helper_thread_runs(helper.thread, wanted, run_helper, &helper,
                         kHelperStack);
    }
  }
  return helpers_running(deciders);
}
#endif

}  // namespace

std::uint64_t begin_tail_round(TailDeciders& deciders) {
  std::uint64_t number = deciders.begun_rounds++;
#if !defined(__wasi__)
  std::size_t running = start_helpers(deciders);
  // Every helper is done with the round whose place this one takes.
  if (running > 0 && number >= TailDeciders::kRounds) {
    wait_for_helpers(deciders, number - TailDeciders::kRounds + 1);
  }
#endif
  TailRound& round = round_of(deciders, number);
  round.count = 0;
  round.added.store(0, std::memory_order_relaxed);
  round.next.store(0, std::memory_order_relaxed);
  round.complete.store(false, std::memory_order_relaxed);
#if !defined(__wasi__)
  round.decided.steps.store(0, std::memory_order_relaxed);
#else
  round.decided = 0;
#endif
#if !defined(__wasi__)
  if (running > 0) take_step(deciders.begun);
#endif
  return number;
}

std::size_t add_tail_job(TailDeciders& deciders, const DecisionContext& context,
                         const LineShape& shape) {
  TailRound& round = round_of(deciders, deciders.begun_rounds - 1);
  TailJob& job = round.jobs[round.count];
  job.context = context;
  job.shape = shape;
  round.added.store(++round.count, std::memory_order_release);
#if !defined(__wasi__)
  take_step(round.news);
#endif
  return round.count - 1;
}

void complete_tail_round(TailDeciders& deciders) {
  TailRound& round = round_of(deciders, deciders.begun_rounds - 1);
  round.complete.store(true, std::memory_order_release);
#if !defined(__wasi__)
  take_step(round.news);
#endif
}

const TailRound& wait_for_tail_round(TailDeciders& deciders,
                                     std::uint64_t round,
                                     TailScratch& scratch) {
  TailRound& jobs = round_of(deciders, round);
  take_jobs(jobs, scratch);
  // Jobs that helpers took may still be decided: a few microseconds.
#if !defined(__wasi__)
  wait_for_steps(jobs.decided, jobs.added.load(std::memory_order_acquire));
#endif
  return jobs;
}

void decide_rounds_held(TailDeciders& deciders) {
  std::uint64_t begun = deciders.begun_rounds;
  std::uint64_t held = std::min<std::uint64_t>(begun, TailDeciders::kRounds);
  for (std::uint64_t round = begun - held; round < begun; ++round) {
    wait_for_tail_round(deciders, round, deciders.own);
  }
}

void stop_tail_deciders(TailDeciders& deciders) {
#if !defined(__wasi__)
  if (helpers_running(deciders) == 0) return;
  // Each helper is done with every round begun, and looks for the next.
  wait_for_helpers(deciders, deciders.begun_rounds);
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
