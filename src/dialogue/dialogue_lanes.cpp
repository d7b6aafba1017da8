#include "dialogue/dialogue_lanes.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

#include "dialogue/dialogue.h"
#include "dialogue/part_input.h"
#include "io/helper_thread.h"
#include "io/standard_streams.h"
#include "io/turn_writer.h"

namespace tfo {
namespace {

constexpr int kMaxLanes = 3;

// A part's standard output, held until its turn: room for the writer's
// buffer and, after it, for what the part's reads give about ten times
// over (a part of accepted lines gives some eight).
constexpr std::size_t kArenaSize = kStandardOutputBufferSize + 10 * kPartRoom;

// A part's standard error, copied until its turn: four of its writer's
// buffers, or the messages of some 3,000 rejected lines.
constexpr std::size_t kErrArenaSize = 4 * kOutputBufferSize;

// The console's input is long enough for lanes from this size on.
constexpr std::uint64_t kLanesFrom = std::uint64_t{4} * 1024 * 1024;

// A part of the input, filled by the tool's thread while it is not
// `filled` and read by the lane once it is (DialogueLanes::mutex guards
// `filled`).
struct PartSlot {
  PartInput input;
  bool filled = false;
};

// A lane: its thread, its reader and writer, the part it runs.
struct Lane {
  DialogueLanes* lanes = nullptr;
  HelperThread thread;
  TurnWriter writer;
  // The lane's own, while it runs a part.
  PartReader reader;
  Input input;
  Output output;
  char err_buffer[kOutputBufferSize];
  char arena[kArenaSize];
  char err_arena[kErrArenaSize];
  PartSlot slots[2];
};

}  // namespace

struct DialogueLanes {
  PartTurns turns;
  // Guards every slot's `filled` and `no_more_parts`.
  std::mutex mutex;
  std::condition_variable changed;  // a slot filled or emptied, or the end
  bool no_more_parts = false;
  // Set before the lanes start; read by every lane.
  bool streams_apart = false;
  // Set by the lane whose part's turn it is (the turns order them), read by
  // the tool's thread once the lanes have ended.
  int status = 0;
  std::uint64_t bytes_taken = 0;  // where the dialogue ended, if it did
  // The one-thread reader reads a block past `bytes_taken` before it ends.
  bool reads_one_more = false;
  int parts_run_again = 0;
  // Set by the lane whose part ended the dialogue, after `bytes_taken`: the
  // tool's thread reads no further.
  std::atomic<bool> ended{false};
  Lane lane[kMaxLanes];
};

namespace {

// A new reader and writer for the part, set up as the console's are.
void prepare_part(Lane& lane, const PartInput& part) {
  const DialogueLanes& lanes = *lane.lanes;
  open_turn_output(lane.output, lane.writer);
  if (lanes.streams_apart) {
    hold_streams_apart(lane.output, lane.err_buffer, sizeof lane.err_buffer);
  }
  lane.input.source = part_source(lane.reader, part, lane.output);
  lane.input.start = 0;
  lane.input.end = 0;
  lane.input.ended = false;
}

void run_part(Lane& lane, const PartInput& part) {
  DialogueLanes& lanes = *lane.lanes;
  begin_part(lane.writer, part.part, part.guess);
  int echo = part.guess;
  for (;;) {
    prepare_part(lane, part);
    DialoguePartEnd end = run_dialogue_part(
        lane.input, lane.output, DialoguePart{part.opens, part.closes, echo});
    TurnState state = take_turn(lane.writer);
    if (state == TurnState::wrong_guess) {
      // The turn is this part's: what the parts before it left is there.
      echo = lane.writer.carried;
      ++lanes.parts_run_again;
      write_again(lane.writer, echo);
      continue;
    }
    if (state == TurnState::dropped) {
      pass_turn(lane.writer, echo, true);
      return;
    }
    bool ended = end.exited || out_error(lane.output) != 0;
    // A write of standard error held until the turn may have failed there.
    int err_status = lanes.turns.err_error != 0 ? 1 : 0;
    lanes.status = std::max({lanes.status, end.status, err_status});
    if (ended) {
      if (lane.writer.failed_held) {
        // The part read on past the write that failed: once more, writing
        // nothing, to stop reading where one thread stops.
        replay_failure(lane.writer);
        prepare_part(lane, part);
        run_dialogue_part(lane.input, lane.output,
                          DialoguePart{part.opens, part.closes, echo});
      }
      lanes.bytes_taken = bytes_taken(lane.reader);
      lanes.reads_one_more = lane.reader.read_past_failure;
      lanes.ended.store(true, std::memory_order_relaxed);
    }
    pass_turn(lane.writer, end.echo_input, ended);
    return;
  }
}

void* run_lane(void* context) {
  Lane& lane = *static_cast<Lane*>(context);
  DialogueLanes& lanes = *lane.lanes;
  for (std::size_t s = 0;; s ^= 1) {
    PartSlot& slot = lane.slots[s];
    {
      std::unique_lock<std::mutex> lock(lanes.mutex);
      lanes.changed.wait(lock,
                         [&] { return slot.filled || lanes.no_more_parts; });
      if (!slot.filled) return nullptr;
    }
    run_part(lane, slot.input);
    {
      std::lock_guard<std::mutex> lock(lanes.mutex);
      slot.filled = false;
    }
    lanes.changed.notify_all();
  }
}

void dispatch_parts(DialogueLanes& lanes, int count,
                    const LaneSettings& settings, PartCutter& cutter) {
  for (std::uint64_t part = 0;; ++part) {
    Lane& lane = lanes.lane[part % static_cast<std::uint64_t>(count)];
    PartSlot& slot = lane.slots[(part / static_cast<std::uint64_t>(count)) % 2];
    {
      std::unique_lock<std::mutex> lock(lanes.mutex);
      lanes.changed.wait(lock, [&] { return !slot.filled; });
    }
    // A part has ended the dialogue: nothing more is read.
    if (lanes.ended.load(std::memory_order_relaxed)) break;
    slot.input.part = part;
    slot.input.opens = part == 0;
    read_next_part(slot.input, cutter, settings.source, settings.part_reads);
    {
      std::lock_guard<std::mutex> lock(lanes.mutex);
      slot.filled = true;
    }
    lanes.changed.notify_all();
    if (slot.input.closes) break;
  }
}

// The size of the block that the one-thread reader reads from `from` on:
// the first read of a part the tool's thread has read (the part after the
// one that ended the dialogue, still in its slot), or else one read now.
std::uint64_t block_read_from(DialogueLanes& lanes, PartCutter& cutter,
                              const LaneSettings& settings,
                              std::uint64_t from) {
  for (Lane& lane : lanes.lane) {
    for (const PartSlot& slot : lane.slots) {
      const PartInput& part = slot.input;
      if (part.read_base == from && part.reads > 0) return part.read_sizes[0];
    }
  }
  if (cutter.read_end != from || cutter.ended) return 0;
  PartInput& scratch = lanes.lane[0].slots[0].input;
  long got = settings.source.read(settings.source.context, scratch.bytes,
                                  kInputBlockSize);
  if (got <= 0) return 0;
  cutter.read_end += static_cast<std::uint64_t>(got);
  return static_cast<std::uint64_t>(got);
}

void reset_lanes(DialogueLanes& lanes, const LaneSettings& settings) {
  lanes.turns.passed.steps.store(0);
  lanes.turns.stopped = false;
  lanes.turns.carried = 0;
  lanes.turns.err_error = 0;
  lanes.no_more_parts = false;
  lanes.streams_apart = settings.streams_apart;
  lanes.status = 0;
  lanes.bytes_taken = 0;
  lanes.reads_one_more = false;
  lanes.parts_run_again = 0;
  lanes.ended.store(false);
  for (Lane& lane : lanes.lane) {
    lane.lanes = &lanes;
    lane.thread = HelperThread{};
    lane.writer.turns = &lanes.turns;
    lane.writer.sink = settings.sink;
    lane.writer.arena = lane.arena;
    lane.writer.arena_size = sizeof lane.arena;
    lane.writer.capacity = kStandardOutputBufferSize;
    lane.writer.err_arena = lane.err_arena;
    lane.writer.err_arena_size = sizeof lane.err_arena;
    for (PartSlot& slot : lane.slots) {
      slot.filled = false;
      slot.input.reads = 0;
    }
  }
}

void end_lanes(DialogueLanes& lanes, int count) {
  {
    std::lock_guard<std::mutex> lock(lanes.mutex);
    lanes.no_more_parts = true;
  }
  lanes.changed.notify_all();
  for (int i = 0; i < count; ++i) join_helper_thread(lanes.lane[i].thread);
}

}  // namespace

DialogueLanes* make_dialogue_lanes() {
  void* memory = ::mmap(nullptr, sizeof(DialogueLanes), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  return new (memory) DialogueLanes;
}

void free_dialogue_lanes(DialogueLanes* lanes) {
  if (lanes == nullptr) return;
  lanes->~DialogueLanes();
  ::munmap(lanes, sizeof(DialogueLanes));
}

LanesEnd run_dialogue_in_lanes(DialogueLanes& lanes,
                               const LaneSettings& settings) {
  LanesEnd result;
  reset_lanes(lanes, settings);
  int wanted = std::min(settings.lanes, kMaxLanes);
  int count = 0;
  while (count < wanted &&
         start_helper_thread(lanes.lane[count].thread.thread, run_lane,
                             &lanes.lane[count], 0)) {
    lanes.lane[count].thread.started = true;
    ++count;
  }
  if (count < 2) {
    end_lanes(lanes, count);
    return result;
  }
  result.ran = true;
  PartCutter cutter;
  dispatch_parts(lanes, count, settings, cutter);
  end_lanes(lanes, count);
  result.status = lanes.status;
  result.parts_run_again = lanes.parts_run_again;
  if (lanes.ended.load()) {
    result.bytes_taken = lanes.bytes_taken;
    if (lanes.reads_one_more) {
      result.bytes_taken +=
          block_read_from(lanes, cutter, settings, lanes.bytes_taken);
    }
  }
  result.bytes_read = cutter.read_end;
  if (!lanes.ended.load()) result.bytes_taken = result.bytes_read;
  return result;
}

bool run_console_in_lanes(Input& input, int& status) {
  bool streams_apart = false;
  int processors = usable_processors();
  // Where standard error shares standard output's file, each of its
  // messages hands standard output over at once, and the lanes would write
  // in turn as often: they do not pay there.
  if (processors < 3 ||
      !standard_streams_allow_lanes(kLanesFrom, streams_apart) ||
      !streams_apart) {
    return false;
  }
  DialogueLanes* lanes = make_dialogue_lanes();
  if (lanes == nullptr) return false;
  LaneSettings settings{input.source, fd_output_sink(), streams_apart,
                        std::min(processors - 1, kMaxLanes), kConsolePartReads};
  LanesEnd end = run_dialogue_in_lanes(*lanes, settings);
  free_dialogue_lanes(lanes);
  if (!end.ran) return false;
  // Where the dialogue ended early, the input is left where the one-thread
  // reader would have left it, for whoever reads it next.
  give_back_standard_input(end.bytes_read - end.bytes_taken);
  status = end.status;
  return true;
}

}  // namespace tfo
