#include "io/helper_thread.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace tfo {
namespace {

bool taken(const StepCount& count, std::uint64_t steps) {
  return count.steps.load(std::memory_order_acquire) >= steps;
}

// A hint to the processor that the thread waits in a loop.
void pause_briefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Starts run(context) on a thread of its own, with a stack of `stack_size`
// bytes (0: the system's default). Returns whether the system started it:
// a refusal is told, never thrown.
bool start_helper_thread(pthread_t& thread, void* (*run)(void* context),
                         void* context, std::size_t stack_size) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  if (stack_size != 0) ::pthread_attr_setstacksize(&attributes, stack_size);
  bool started = ::pthread_create(&thread, &attributes, run, context) == 0;
  ::pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

int usable_processors() {
#if defined(__linux__)
  // The processors this process may run on, which taskset may have cut
  // down to one.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return CPU_COUNT(&allowed);
  }
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool helper_thread_runs(HelperThread& helper, bool wanted,
                        void* (*run)(void* context), void* context,
                        std::size_t stack_size) {
  if (!helper.started && !helper.refused) {
    helper.started =
        wanted && start_helper_thread(helper.thread, run, context, stack_size);
    helper.refused = !helper.started;
  }
  return helper.started;
}

void join_helper_thread(HelperThread& helper) {
  if (!helper.started) return;
  ::pthread_join(helper.thread, nullptr);
  helper.started = false;
}

void take_step(StepCount& count) {
  count.steps.fetch_add(1, std::memory_order_release);
  // A sleeper looked last under the lock: once it is free, the sleeper
  // waits and is woken.
  { std::lock_guard<std::mutex> lock(count.mutex); }
  count.changed.notify_all();
}

void wait_for_steps(StepCount& count, std::uint64_t steps) {
  // The clock is read once in a while, and the processor given away then
  // to a thread that may be the one waited for: a look is a few
  // nanoseconds.
  constexpr int kLooksBetweenClocks = 256;
  auto until = std::chrono::steady_clock::now() + kBriefWait;
  do {
    for (int look = 0; look < kLooksBetweenClocks; ++look) {
      if (taken(count, steps)) return;
      pause_briefly();
    }
    ::sched_yield();
  } while (std::chrono::steady_clock::now() < until);
  std::unique_lock<std::mutex> lock(count.mutex);
  count.changed.wait(lock, [&] { return taken(count, steps); });
}

}  // namespace tfo
