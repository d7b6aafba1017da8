#ifndef TFO_IO_HELPER_THREAD_H
#define TFO_IO_HELPER_THREAD_H

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace tfo {

// The processors there for the process (taskset may have cut them down),
// at least 1.
int usable_processors();

// A helper that starts the first time it is asked for. Its fields are the
// asking thread's alone.
struct HelperThread {
  pthread_t thread{};
  bool started = false;  // it runs
  bool refused = false;  // not wanted, or refused by the system
};

// Whether `helper` runs: started on run(context) with a stack of
// `stack_size` bytes the first time it is asked for, where it is `wanted`
// (the caller asks plan_threads whether it pays).
bool helper_thread_runs(HelperThread& helper, bool wanted,
                        void* (*run)(void* context), void* context,
                        std::size_t stack_size);

// Waits until the helper, told to end, has ended; it no longer runs then.
void join_helper_thread(HelperThread& helper);

// The steps one thread has taken, for another to wait on: the one way the
// tool's threads wait for each other. Most waits (for a turn, for the next
// batch) are shorter than a sleep and its wake-up, a futex call on each
// side: the waiter looks for up to kBriefWait first, and then sleeps, so
// that nothing spins while the input is idle. `steps` is read without the
// lock; `mutex` orders a sleeper's last look before the next step's
// wake-up, so none is missed.
struct StepCount {
  std::atomic<std::uint64_t> steps{0};
  std::mutex mutex;
  std::condition_variable changed;
};

// How long a waiter looks before it sleeps.
inline constexpr std::chrono::microseconds kBriefWait{1000};

// One step more; what was written before it is seen by whoever waits for
// it.
void take_step(StepCount& count);

// Waits until `count` has taken at least `steps` steps.
void wait_for_steps(StepCount& count, std::uint64_t steps);

}  // namespace tfo

#endif
