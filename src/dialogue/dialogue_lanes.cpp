#include "dialogue/dialogue_lanes.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "dialogue/dialogue.h"
#include "dialogue/part_input.h"
#include "io/helper_thread.h"
#include "io/ordered_lanes.h"
#include "io/standard_streams.h"
#include "io/thread_plan.h"
#include "io/turn_writer.h"

namespace tfo {
namespace {

// A part's standard output, held until its turn: room for the writer's
// buffer and, after it, for what the part's reads give about ten times
// over (a part of accepted lines gives some eight).
constexpr std::size_t kArenaSize = kStandardOutputBufferSize + 10 * kPartRoom;

// A part's standard error, copied until its turn: four of its writer's
// buffers, or the messages of some 3,000 rejected lines.
constexpr std::size_t kErrArenaSize = 4 * kOutputBufferSize;

// The console's input is long enough for lanes from this size on.
constexpr std::uint64_t kLanesFrom = std::uint64_t{4} * 1024 * 1024;

// The parts read ahead: two for each lane.
constexpr std::size_t kPartSlots = 2 * static_cast<std::size_t>(kMostLanes);

// What a lane runs a part's dialogue with, besides its output: the
// reader and standard error's buffer, set up as the console's.
struct LaneReader {
  PartReader reader;
  Input input;
  char err_buffer[kOutputBufferSize];
};

}  // namespace

struct DialogueLanes {
  OrderedLanes lanes;
  PartInput parts[kPartSlots];  // the ring's slots
  void* slots[kPartSlots] = {};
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
};

namespace {

// A new reader and writer for the part, set up as the console's are.
void prepare_part(Lane& lane, LaneReader& own, const PartInput& part,
                  bool streams_apart) {
  open_turn_output(*lane.output, lane.turn);
  if (streams_apart) {
    hold_streams_apart(*lane.output, own.err_buffer, sizeof own.err_buffer);
  }
  own.input.source = part_source(own.reader, part, *lane.output);
  own.input.start = 0;
  own.input.end = 0;
  own.input.ended = false;
}

// A part's dialogue, on its guess of the echo, written in its turn: once
// more where the guess was wrong (the turn known to be its own, the echo
// the parts before left is known then, so the second run is right), and
// once more, writing nothing, where a write held until the turn failed
// after the part had read on.
ChunkEnd run_part(void* context, void* slot, std::uint64_t, Lane* lane) {
  DialogueLanes& lanes = *static_cast<DialogueLanes*>(context);
  const PartInput& part = *static_cast<const PartInput*>(slot);
  auto& own = *static_cast<LaneReader*>(lane->own);
  TurnWriter& turn = lane->turn;
  Output& output = *lane->output;
  begin_part(turn, part.part, part.guess);
  int echo = part.guess;
  for (;;) {
    prepare_part(*lane, own, part, lanes.streams_apart);
    DialoguePartEnd end = run_dialogue_part(
        own.input, output, DialoguePart{part.opens, part.closes, echo});
    TurnState state = take_turn(turn);
    if (state == TurnState::wrong_guess) {
      echo = turn.carried;
      ++lanes.parts_run_again;
      write_again(turn, echo);
      continue;
    }
    if (state == TurnState::dropped) return ChunkEnd{echo, true, 0};
    bool ended = end.exited || out_error(output) != 0;
    // A write of standard error held until the turn may have failed there.
    int err_status = lanes.lanes.turns.err_error != 0 ? 1 : 0;
    lanes.status = std::max({lanes.status, end.status, err_status});
    if (ended) {
      if (turn.failed_held) {
        replay_failure(turn);
        prepare_part(*lane, own, part, lanes.streams_apart);
        run_dialogue_part(own.input, output,
                          DialoguePart{part.opens, part.closes, echo});
      }
      lanes.bytes_taken = bytes_taken(own.reader);
      lanes.reads_one_more = own.reader.read_past_failure;
      lanes.ended.store(true, std::memory_order_relaxed);
    }
    return ChunkEnd{end.echo_input, ended, out_error(output)};
  }
}

// Reads the parts into the ring until the input ends or a part has ended
// the dialogue.
void dispatch_parts(DialogueLanes& lanes, const LaneSettings& settings,
                    PartCutter& cutter) {
  for (std::uint64_t part = 0;; ++part) {
    auto& slot = *static_cast<PartInput*>(next_slot(lanes.lanes));
    // A part has ended the dialogue: nothing more is read.
    if (lanes.ended.load(std::memory_order_relaxed)) break;
    slot.part = part;
    slot.opens = part == 0;
    read_next_part(slot, cutter, settings.source, settings.part_reads);
    put_chunk(lanes.lanes);
    if (slot.closes) break;
  }
}

// The size of the block that the one-thread reader reads from `from` on:
// the first read of a part the tool's thread has read (the part after the
// one that ended the dialogue, still in its slot), or else one read now.
std::uint64_t block_read_from(DialogueLanes& lanes, PartCutter& cutter,
                              const LaneSettings& settings,
                              std::uint64_t from) {
  for (const PartInput& part : lanes.parts) {
    if (part.read_base == from && part.reads > 0) return part.read_sizes[0];
  }
  if (cutter.read_end != from || cutter.ended) return 0;
  PartInput& scratch = lanes.parts[0];
  long got = settings.source.read(settings.source.context, scratch.bytes,
                                  kInputBlockSize);
  if (got <= 0) return 0;
  cutter.read_end += static_cast<std::uint64_t>(got);
  return static_cast<std::uint64_t>(got);
}

void reset_lanes(DialogueLanes& lanes, const LaneSettings& settings) {
  lanes.streams_apart = settings.streams_apart;
  lanes.status = 0;
  lanes.bytes_taken = 0;
  lanes.reads_one_more = false;
  lanes.parts_run_again = 0;
  lanes.ended.store(false);
  for (std::size_t i = 0; i < kPartSlots; ++i) {
    lanes.parts[i].reads = 0;
    lanes.slots[i] = &lanes.parts[i];
  }
  lanes.lanes.process = run_part;
  lanes.lanes.context = &lanes;
  lanes.lanes.slots = lanes.slots;
  lanes.lanes.slot_count = kPartSlots;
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
  LaneShape shape{kArenaSize, kStandardOutputBufferSize, kErrArenaSize,
                  sizeof(LaneReader)};
  int count =
      start_ordered_lanes(lanes.lanes, settings.lanes, shape, settings.sink);
  // One lane would only take turns with the tool's thread.
  if (count < 2) {
    stop_ordered_lanes(lanes.lanes);
    return result;
  }
  for (int i = 0; i < count; ++i) new (lanes.lanes.lane[i].own) LaneReader;
  result.ran = true;
  PartCutter cutter;
  dispatch_parts(lanes, settings, cutter);
  stop_ordered_lanes(lanes.lanes);
  result.status = lanes.status;
  result.parts_run_again = lanes.parts_run_again;
  result.bytes_read = cutter.read_end;
  result.bytes_taken = result.bytes_read;
  if (lanes.ended.load()) {
    result.bytes_taken = lanes.bytes_taken;
    if (lanes.reads_one_more) {
      result.bytes_taken +=
          block_read_from(lanes, cutter, settings, lanes.bytes_taken);
      result.bytes_read = cutter.read_end;
    }
  }
  return result;
}

bool run_console_in_lanes(Input& input, int& status) {
  bool streams_apart = false;
  int lanes_wanted = plan_threads(usable_processors()).lanes;
  // Where standard error shares standard output's file, each of its
  // messages hands standard output over at once, and the lanes would write
  // in turn as often: they do not pay there.
  if (lanes_wanted < 2 ||
      !standard_streams_allow_lanes(kLanesFrom, streams_apart) ||
      !streams_apart) {
    return false;
  }
  DialogueLanes* lanes = make_dialogue_lanes();
  if (lanes == nullptr) return false;
  LaneSettings settings{input.source, fd_output_sink(), streams_apart,
                        lanes_wanted, kConsolePartReads};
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
