#ifndef TFO_API_MEMORY_SINK_H
#define TFO_API_MEMORY_SINK_H

#include <memory>
#include <string>
#include <string_view>

#include "io/input.h"
#include "io/output.h"

namespace tfo {

// The two streams of a run kept in memory, each alone and both in the order
// written.
struct MemoryStreams {
  std::string out;
  std::string err;
  std::string combined;
};

// A writer whose bytes land in `streams`. The writer's buffer is large, so it
// lives on the heap.
std::unique_ptr<Output> memory_output(MemoryStreams& streams);

// A writer whose bytes go nowhere, for decisions whose verdict is taken as a
// value.
std::unique_ptr<Output> discarding_output();

// A source that hands out the bytes of `rest`, taking each off its front.
InputSource memory_input(std::string_view& rest);

}  // namespace tfo

#endif
