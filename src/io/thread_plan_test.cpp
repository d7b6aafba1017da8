#include "io/thread_plan.h"

#include <gtest/gtest.h>

namespace tfo {
namespace {

// The threads a run gets for each count of processors: none beside the
// tool's on one (or a count that is no count), then a lane for each
// processor beside the tool's thread up to three, and the writer thread
// from two on.
TEST(ThreadPlan, ThreadsForEachCountOfProcessors) {
  struct Case {
    int processors;
    int lanes;
    bool writer_thread;
  };
  constexpr Case kCases[] = {
      {0, 0, false}, {1, 0, false}, {2, 1, true},  {3, 2, true},
      {4, 3, true},  {8, 3, true},  {64, 3, true},
  };
  for (const Case& c : kCases) {
    ThreadPlan plan = plan_threads(c.processors);
    EXPECT_EQ(plan.lanes, c.lanes) << c.processors << " processors";
    EXPECT_EQ(plan.writer_thread, c.writer_thread)
        << c.processors << " processors";
  }
}

}  // namespace
}  // namespace tfo
