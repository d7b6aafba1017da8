#ifndef TFO_IO_THREAD_PLAN_H
#define TFO_IO_THREAD_PLAN_H

namespace tfo {

// The most lanes that run beside the tool's thread.
inline constexpr int kMostLanes = 3;

// The threads a run gets beside the tool's own, for both tools.
struct ThreadPlan {
  int lanes = 0;               // the ordered lanes (0: none)
  bool writer_thread = false;  // a thread writing standard output behind
};

// The plan for `processors` processors there for the process: a lane for
// each processor beside the tool's thread, at most kMostLanes, and the
// writer thread wherever there is a second processor (on one, a helper
// would only take turns with the tool). Fewer than one processor counts as
// one.
ThreadPlan plan_threads(int processors);

}  // namespace tfo

#endif
