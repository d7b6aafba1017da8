#include "query/batch_writer.h"

#if !defined(__wasi__)
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

#include "io/helper_thread.h"
#include "io/turn_writer.h"
#endif

namespace tfo {

#if !defined(__wasi__)
namespace {

// A lane's output, where it writes in turn: buffers of 512 KiB, held in an
// arena of three until the batch's turn. A batch of 512 objects of some
// 1.2 KB takes the first and part of the second; one that fills the arena
// waits for its turn and is written as it goes on.
constexpr std::size_t kLaneBuffer = std::size_t{512} * 1024;
constexpr std::size_t kLaneArena = 3 * kLaneBuffer;

// A lane's stack: a batch is put together with little, and a line that is
// no configuration decided as the library decides it.
constexpr std::size_t kLaneStack = std::size_t{512} * 1024;

// The processors for each count of lanes from two on: one for each beside
// the tool's thread and the helpers that decide the tails (a second helper
// from six on, a third from eight) and one to spare.
constexpr int kProcessorsForTwo = 5;
constexpr int kProcessorsForThree = 8;

}  // namespace

struct LaneOutput {
  Output output;
  char arena[kLaneArena];
};

namespace {

// The batch written to the lane's own output, in its turn: the held
// buffers once the batches before are out, and then the rest.
void write_in_turn(BatchLane& lane) {
  begin_part(lane.turn, lane.number, 0);
  Output& output = lane.own->output;
  open_turn_output(output, lane.turn);
  lane.write(lane.batch, output);
  flush_output(output);
  // A batch without bytes takes its turn too.
  if (take_turn(lane.turn) == TurnState::writing) {
    lane.failed = out_error(output);
  } else {
    // A batch before it failed: what it failed with is passed on.
    lane.failed = lane.turn.carried;
  }
  pass_turn(lane.turn, lane.failed, lane.failed != 0);
}

void* run_lane(void* context) {
  auto& lane = *static_cast<BatchLane*>(context);
  for (std::uint64_t seen = 1;; ++seen) {
    wait_for_steps(lane.given, seen);
    if (lane.ending) return nullptr;
    if (lane.own != nullptr) {
      write_in_turn(lane);
    } else {
      lane.write(lane.batch, *lane.tools);
    }
    take_step(lane.done);
  }
}

// The outputs of the most lanes, in one mapping: pages a run never fills
// are never touched.
constexpr std::size_t kLaneOutputsSize = sizeof(LaneOutput) * kMostBatchLanes;

LaneOutput* make_lane_outputs() {
  void* memory = ::mmap(nullptr, kLaneOutputsSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  auto* outputs = static_cast<LaneOutput*>(memory);
  for (int i = 0; i < kMostBatchLanes; ++i) new (&outputs[i]) LaneOutput;
  return outputs;
}

void free_lane_outputs(LaneOutput*& outputs) {
  if (outputs == nullptr) return;
  for (int i = 0; i < kMostBatchLanes; ++i) std::destroy_at(&outputs[i]);
  ::munmap(outputs, kLaneOutputsSize);
  outputs = nullptr;
}

// How many lanes are wanted where the tools have threads: as many as asked
// for, or as the processors allow.
int lanes_wanted(const BatchWriter& writer) {
  if (TFO_QUERY_THREADS == 0) return 0;
  if (writer.most_lanes > 0)
    return std::min(writer.most_lanes, kMostBatchLanes);
  int processors = usable_processors();
  if (processors < 2) return 0;
  if (processors >= kProcessorsForThree) return 3;
  return processors >= kProcessorsForTwo ? 2 : 1;
}

// Starts the lanes with the first batch. Two or more write in turn, each
// to an output of its own; where their memory is refused, one lane runs.
void start_lanes(BatchWriter& writer, Output& output) {
  writer.started = true;
  int wanted = lanes_wanted(writer);
  if (wanted == 0) return;
  if (wanted >= 2) {
    writer.outputs = make_lane_outputs();
    if (writer.outputs == nullptr) wanted = 1;
  }
  while (writer.count < wanted) {
    BatchLane& lane = writer.lanes[writer.count];
    lane.tools = &output;
    if (!start_helper_thread(lane.thread.thread, run_lane, &lane, kLaneStack)) {
      break;
    }
    lane.thread.started = true;
    ++writer.count;
  }
  if (writer.count < 2) {
    free_lane_outputs(writer.outputs);
    return;
  }
  for (int i = 0; i < writer.count; ++i) {
    BatchLane& lane = writer.lanes[i];
    lane.own = &writer.outputs[i];
    lane.turn.turns = &writer.turns;
    lane.turn.sink = sink_of(output);
    lane.turn.arena = lane.own->arena;
    lane.turn.arena_size = kLaneArena;
    lane.turn.capacity = kLaneBuffer;
  }
}

BatchLane& lane_of(BatchWriter& writer, std::uint64_t batch) {
  return writer.lanes[batch % static_cast<std::uint64_t>(writer.count)];
}

// Waits until `lane` has written every batch given to it, and takes a
// failure it tells.
void lane_done(BatchLane& lane, Output& output) {
  wait_for_steps(lane.done, lane.given.steps.load(std::memory_order_relaxed));
  take_out_failure(output, lane.failed);
}

}  // namespace
#endif

std::uint64_t next_lane_free(BatchWriter& writer, Output& output) {
#if !defined(__wasi__)
  if (writer.count == 0) return writer.waited;
  BatchLane& lane = lane_of(writer, writer.batches);
  lane_done(lane, output);
  // The lane's batch before is written, and with it every one before
  // that; the batches of the other lanes since may still be put together.
  auto count = static_cast<std::uint64_t>(writer.count);
  std::uint64_t written =
      writer.batches >= count ? writer.batches - count + 1 : 0;
  writer.waited = std::max(writer.waited, written);
#else
  (void)output;
#endif
  return writer.waited;
}

void give_batch(BatchWriter& writer, WriteBatch write, void* batch,
                Output& output) {
#if !defined(__wasi__)
  if (!writer.started) start_lanes(writer, output);
  if (writer.count > 0) {
    BatchLane& lane = lane_of(writer, writer.batches);
    lane.write = write;
    lane.batch = batch;
    lane.number = writer.batches++;
    take_step(lane.given);
    return;
  }
#endif
  ++writer.batches;
  writer.waited = writer.batches;
  write(batch, output);
}

void batches_written(BatchWriter& writer, Output& output) {
#if !defined(__wasi__)
  for (int i = 0; i < writer.count; ++i) lane_done(writer.lanes[i], output);
#else
  (void)output;
#endif
  writer.waited = writer.batches;
}

bool writes_apart(const BatchWriter& writer) {
#if !defined(__wasi__)
  return writer.count > 0;
#else
  (void)writer;
  return false;
#endif
}

void stop_batch_writer(BatchWriter& writer, Output& output) {
#if !defined(__wasi__)
  batches_written(writer, output);
  for (int i = 0; i < writer.count; ++i) {
    BatchLane& lane = writer.lanes[i];
    lane.ending = true;
    take_step(lane.given);
    join_helper_thread(lane.thread);
  }
  free_lane_outputs(writer.outputs);
  writer.count = 0;
#else
  (void)writer;
  (void)output;
#endif
}

}  // namespace tfo
