/*
 * Computes a run's thread plan from the processor count alone.
 */
#include "io/thread_plan.h"

#include <algorithm>

namespace tfo {

ThreadPlan plan_threads(int processors) {
  ThreadPlan plan;
  // For 0 processors, -1 is raised to 0.
  plan.lanes = std::clamp(processors - 1, 0, kMostLanes);
  plan.writer_thread = processors > 1;
  return plan;
}

}  // namespace tfo
