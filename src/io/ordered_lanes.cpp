#include "io/ordered_lanes.h"

#include <algorithm>
#include <memory>
#include <new>

#if !defined(__wasi__)
#include <sys/mman.h>
#endif

namespace tfo {

namespace {

// The end of a chunk, told to the tool's thread: the first failure, and
// that nothing after it is written.
void note_end(OrderedLanes& lanes, const ChunkEnd& end) {
  if (end.out_error != 0 && lanes.out_error.load() == 0) {
    lanes.out_error.store(end.out_error);
  }
  if (end.stops) lanes.stopped.store(true);
}

#if !defined(__wasi__)
// Each piece of a lane's memory begins on a line of its own.
constexpr std::size_t kAlign = 64;

std::size_t aligned(std::size_t size) {
  return (size + kAlign - 1) / kAlign * kAlign;
}

std::size_t lane_size(const LaneShape& shape) {
  return aligned(sizeof(Output)) + aligned(shape.arena_size) +
         aligned(shape.err_arena_size) + aligned(shape.own_size);
}

// A lane's stack: the chunks are processed with little.
constexpr std::size_t kLaneStack = std::size_t{512} * 1024;

void* run_lane(void* context) {
  Lane& lane = *static_cast<Lane*>(context);
  OrderedLanes& lanes = *lane.lanes;
  auto first = static_cast<std::uint64_t>(lane.index);
  wait_for_steps(lanes.put, first + 1);
  auto step = static_cast<std::uint64_t>(lanes.count);
  for (std::uint64_t number = first;; number += step) {
    wait_for_steps(lanes.put, number + 1);
    // The end's step comes after the last chunk's.
    if (lanes.ending.load() && number >= lanes.put_count) return nullptr;
    void* slot = lanes.slots[number % lanes.slot_count];
    ChunkEnd end = lanes.process(lanes.context, slot, number, &lane);
    note_end(lanes, end);
    pass_turn(lane.turn, end.carried, end.stops);
  }
}

// Maps the memory of `count` lanes and lays it out; false where it is
// refused.
bool map_lanes(OrderedLanes& lanes, int count, const LaneShape& shape,
               OutputSink sink) {
  std::size_t each = lane_size(shape);
  std::size_t size = each * static_cast<std::size_t>(count);
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  lanes.memory = memory;
  lanes.memory_size = size;
  for (int i = 0; i < count; ++i) {
    char* at = static_cast<char*>(memory) + each * static_cast<std::size_t>(i);
    Lane& lane = lanes.lane[i];
    lane.lanes = &lanes;
    lane.index = i;
    lane.output = new (at) Output;
    at += aligned(sizeof(Output));
    lane.turn = TurnWriter{};
    lane.turn.turns = &lanes.turns;
    lane.turn.sink = sink;
    lane.turn.arena = at;
    lane.turn.arena_size = shape.arena_size;
    lane.turn.capacity = shape.buffer_size;
    at += aligned(shape.arena_size);
    if (shape.err_arena_size > 0) {
      lane.turn.err_arena = at;
      lane.turn.err_arena_size = shape.err_arena_size;
    }
    at += aligned(shape.err_arena_size);
    lane.own = shape.own_size > 0 ? at : nullptr;
  }
  return true;
}

void unmap_lanes(OrderedLanes& lanes) {
  if (lanes.memory == nullptr) return;
  for (int i = 0; i < lanes.mapped; ++i) std::destroy_at(lanes.lane[i].output);
  ::munmap(lanes.memory, lanes.memory_size);
  lanes.memory = nullptr;
}

// Ends the lanes that run, each once it has seen the end.
void end_lanes(OrderedLanes& lanes) {
  lanes.ending.store(true);
  // A lane waits for its next chunk, at most `count` after the last put.
  for (int i = 0; i < lanes.count; ++i) take_step(lanes.put);
  for (int i = 0; i < lanes.count; ++i) {
    join_helper_thread(lanes.lane[i].thread);
  }
}
#endif

}  // namespace

int start_ordered_lanes(OrderedLanes& lanes, int wanted, const LaneShape& shape,
                        OutputSink sink) {
  lanes.count = 0;
  lanes.put_count = 0;
  lanes.stopped.store(false);
  lanes.out_error.store(0);
#if !defined(__wasi__)
  lanes.ending.store(false);
  lanes.put.steps.store(0);
  lanes.turns.passed.steps.store(0);
  lanes.turns.stopped = false;
  lanes.turns.carried = 0;
  lanes.turns.err_error = 0;
  wanted = std::min({wanted, kMostLanes, static_cast<int>(lanes.slot_count)});
  int mapped = wanted;
  while (mapped > 0 && !map_lanes(lanes, mapped, shape, sink)) --mapped;
  lanes.mapped = mapped;
  // Each lane reads `count` once it has its first chunk, put after the
  // last lane has started: a lane refused leaves its chunks to the others.
  while (lanes.count < mapped) {
    Lane& lane = lanes.lane[lanes.count];
    lane.thread =
        HelperThread{};  // a lane refused in a run before is asked anew
    if (!helper_thread_runs(lane.thread, true, run_lane, &lane, kLaneStack)) {
      break;
    }
    ++lanes.count;
  }
  if (lanes.count == 0) unmap_lanes(lanes);
  return lanes.count;
#else
  (void)wanted;
  (void)shape;
  (void)sink;
  return 0;
#endif
}

void* next_slot(OrderedLanes& lanes) {
#if !defined(__wasi__)
  if (lanes.count > 0 && lanes.put_count >= lanes.slot_count) {
    wait_for_steps(lanes.turns.passed, lanes.put_count - lanes.slot_count + 1);
  }
#endif
  return lanes.slots[lanes.put_count % lanes.slot_count];
}

void put_chunk(OrderedLanes& lanes) {
  std::uint64_t number = lanes.put_count;
#if !defined(__wasi__)
  if (lanes.count > 0) {
    lanes.put_count = number + 1;
    take_step(lanes.put);
    return;
  }
#endif
  lanes.put_count = number + 1;
  void* slot = lanes.slots[number % lanes.slot_count];
  ChunkEnd end = lanes.process(lanes.context, slot, number, nullptr);
  note_end(lanes, end);
}

void chunks_done(OrderedLanes& lanes, Output& output) {
#if !defined(__wasi__)
  if (lanes.count > 0) wait_for_steps(lanes.turns.passed, lanes.put_count);
#endif
  take_out_failure(output, lanes.out_error.load());
}

void stop_ordered_lanes(OrderedLanes& lanes) {
#if !defined(__wasi__)
  if (lanes.count == 0) return;
  wait_for_steps(lanes.turns.passed, lanes.put_count);
  end_lanes(lanes);
  unmap_lanes(lanes);
  lanes.count = 0;
#else
  (void)lanes;
#endif
}

}  // namespace tfo
