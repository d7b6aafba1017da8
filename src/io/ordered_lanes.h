#ifndef TFO_IO_ORDERED_LANES_H
#define TFO_IO_ORDERED_LANES_H

// One output put together in chunks on several threads (lanes) and written
// in the chunks' order. The tool's thread cuts its input into chunks and
// puts each into the next slot of a bounded ring; lane i takes chunks i,
// i + N, i + 2N, ..., processes each into an output of its own and writes
// it in its turn through a TurnWriter, while the chunks after it are being
// processed. A chunk's slot is the tool's again once the chunk has passed
// its turn on. Where no lane runs (threads refused, one processor, a build
// without threads) the tool's thread processes each chunk itself, into its
// own output, as it is put into the ring. docs/CONCURRENCY.md tells the
// protocol whole.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "io/output.h"
#include "io/thread_plan.h"

#if !defined(__wasi__)
#include "io/helper_thread.h"
#include "io/turn_writer.h"
#endif

namespace tfo {

struct TurnWriter;
struct OrderedLanes;

// A lane: its thread, its turn writer and output, and the tool's own state
// for it (`own`, of LaneShape::own_size bytes). All but the thread are the
// lane's alone while it runs.
struct Lane {
  OrderedLanes* lanes = nullptr;
  int index = 0;
#if !defined(__wasi__)
  HelperThread thread;  // the tool's own thread's
  TurnWriter turn;
#endif
  Output* output = nullptr;
  void* own = nullptr;
};

// What a chunk's run leaves the chunks after it.
struct ChunkEnd {
  int carried = 0;     // what the next chunk starts from (the console's echo)
  bool stops = false;  // no chunk after it is written
  int out_error = 0;   // the errno of a failed write of standard output
};

// Processes the chunk in `slot`, number `number` from 0, on `lane`: into
// lane->output, written in its turn through lane->turn (begin_part, then
// take_turn), or, where `lane` is null, into the tool's own output, on the
// tool's thread. The lane's output is made anew for each chunk
// (open_turn_output) by the function itself.
using ProcessChunk = ChunkEnd (*)(void* context, void* slot,
                                  std::uint64_t number, Lane* lane);

// The memory of each lane, taken at once when the lanes start.
struct LaneShape {
  std::size_t arena_size = 0;      // standard output held until the turn
  std::size_t buffer_size = 0;     // each buffer of the output's
  std::size_t err_arena_size = 0;  // standard error copied until the turn
  std::size_t own_size = 0;        // the tool's own state for the lane
};

struct OrderedLanes {
  // Set before the lanes start.
  ProcessChunk process = nullptr;
  void* context = nullptr;
  void* const* slots = nullptr;  // the ring: the tool's memory
  std::size_t slot_count = 0;    // at least the lanes that run
  // The tool's own thread alone.
  int count = 0;                // the lanes that run
  std::uint64_t put_count = 0;  // the chunks put into the ring
  void* memory = nullptr;       // of every lane, mapped at once
  std::size_t memory_size = 0;
  int mapped = 0;  // the lanes laid out in it
#if !defined(__wasi__)
  StepCount put;  // a step for each chunk put, and one for the end
  std::atomic<bool> ending{false};  // set before the end's step
  PartTurns turns;  // passed: the chunks done with, in their order
#endif
  // The first chunk that stopped the output, and its failure: read by the
  // tool's thread at any time.
  std::atomic<bool> stopped{false};
  std::atomic<int> out_error{0};
  Lane lane[kMostLanes];
};

// Starts up to `wanted` lanes (fewer where their memory or a thread is
// refused), each writing to `sink`, and returns how many run. Where it
// returns 0 nothing was started and nothing is held.
int start_ordered_lanes(OrderedLanes& lanes, int wanted, const LaneShape& shape,
                        OutputSink sink);

// The slot for the next chunk, once the chunk that had it has passed its
// turn on (the tool's thread fills it then).
void* next_slot(OrderedLanes& lanes);

// The next chunk is in its slot: a lane takes it, or, where none runs, the
// tool's thread processes it now.
void put_chunk(OrderedLanes& lanes);

// Waits until every chunk put has passed its turn on; a write of standard
// output that failed in them is then `output`'s.
void chunks_done(OrderedLanes& lanes, Output& output);

// Ends the lanes once every chunk put is done, and lets their memory go.
void stop_ordered_lanes(OrderedLanes& lanes);

}  // namespace tfo

#endif
