#include "dialogue/dialogue_lanes.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "config/line_scanner.h"
#include "dialogue/dialogue.h"
#include "io/helper_thread.h"
#include "io/standard_streams.h"
#include "io/turn_writer.h"

namespace tfo {
namespace {

constexpr int kMaxLanes = 3;

// The reads a part takes at most, and the room for them: a full block for
// each of the reads of a console's part.
constexpr std::size_t kMaxPartReads = 512;
constexpr std::size_t kConsolePartReads = 2;
constexpr std::size_t kPartRoom = kConsolePartReads * kInputBlockSize;

// A part's standard output, held until its turn: room for the writer's
// buffer and, after it, for what the part's reads give about ten times
// over (a part of accepted lines gives some eight).
constexpr std::size_t kArenaSize = kStandardOutputBufferSize + 10 * kPartRoom;

// The console's input is long enough for lanes from this size on.
constexpr std::uint64_t kLanesFrom = std::uint64_t{4} * 1024 * 1024;

// One part of the input: the bytes of a piece begun before its first read
// (`tail`), then its reads as the source gave them, up to the first piece of
// the next part (`size`).
struct PartSlot {
  // Set by the tool's thread while the slot is not `filled`, read by the
  // lane once it is (DialogueLanes::mutex guards `filled`).
  std::uint64_t part = 0;
  int guess = 0;  // the echo the parts before it are taken to leave
  bool opens = false;
  bool closes = false;
  std::size_t tail = 0;
  std::size_t size = 0;
  std::size_t reads = 0;
  std::size_t read_sizes[kMaxPartReads] = {};
  std::uint64_t read_base = 0;  // bytes read from the source before it
  bool filled = false;
  char bytes[kMaxPieceSize + kPartRoom];
};

// A lane: its thread, its reader and writer, the part it runs.
struct Lane {
  DialogueLanes* lanes = nullptr;
  HelperThread thread;
  TurnWriter writer;
  // The lane's own, while it runs a part.
  const PartSlot* slot = nullptr;
  std::size_t handed = 0;        // bytes of the slot given to the reader
  std::size_t reads_handed = 0;  // its reads given, wholly or in part
  Input input;
  Output output;
  char err_buffer[kOutputBufferSize];
  char arena[kArenaSize];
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
  int parts_run_again = 0;
  // Set by the lane whose part ended the dialogue, after `bytes_taken`: the
  // tool's thread reads no further.
  std::atomic<bool> ended{false};
  Lane lane[kMaxLanes];
};

namespace {

// The lane's reader: the part's tail, then its reads, cut where the part
// ends; then the end.
long read_part(void* context, char* buffer, std::size_t capacity) {
  Lane& lane = *static_cast<Lane*>(context);
  const PartSlot& slot = *lane.slot;
  std::size_t begin = lane.handed;
  std::size_t end = begin;
  if (begin == 0 && slot.tail > 0) {
    end = slot.tail;
  } else if (lane.reads_handed < slot.reads && begin < slot.size) {
    end = begin + slot.read_sizes[lane.reads_handed++];
  }
  end = std::min({end, slot.size, begin + capacity});
  std::memcpy(buffer, slot.bytes + begin, end - begin);
  lane.handed = end;
  return static_cast<long>(end - begin);
}

bool always_ready(void*) { return true; }

// The bytes that the one-thread reader has read when the lane's reader has
// been given what it was given.
std::uint64_t bytes_taken(const Lane& lane) {
  std::uint64_t taken = lane.slot->read_base;
  for (std::size_t i = 0; i < lane.reads_handed; ++i) {
    taken += lane.slot->read_sizes[i];
  }
  return taken;
}

// A new reader and writer for the part, set up as the console's are.
void prepare_part(Lane& lane) {
  const DialogueLanes& lanes = *lane.lanes;
  std::destroy_at(&lane.output);
  std::construct_at(&lane.output);
  set_sink(lane.output, turn_sink(lane.writer));
  use_buffer(lane.output, lane.arena, kStandardOutputBufferSize);
  if (lanes.streams_apart) {
    hold_streams_apart(lane.output, lane.err_buffer, sizeof lane.err_buffer);
  }
  hand_buffers_over(lane.output, turn_handoff(lane.writer), true);
  lane.handed = 0;
  lane.reads_handed = 0;
  lane.input.source = InputSource{read_part, &lane, always_ready};
  lane.input.start = 0;
  lane.input.end = 0;
  lane.input.ended = false;
}

void run_part(Lane& lane, const PartSlot& slot) {
  DialogueLanes& lanes = *lane.lanes;
  lane.slot = &slot;
  begin_part(lane.writer, slot.part, slot.guess);
  int echo = slot.guess;
  for (;;) {
    prepare_part(lane);
    DialoguePartEnd end = run_dialogue_part(
        lane.input, lane.output, DialoguePart{slot.opens, slot.closes, echo});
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
    lanes.status = std::max(lanes.status, end.status);
    if (ended) {
      lanes.bytes_taken = bytes_taken(lane);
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
    run_part(lane, slot);
    {
      std::lock_guard<std::mutex> lock(lanes.mutex);
      slot.filled = false;
    }
    lanes.changed.notify_all();
  }
}

// What the tool's thread knows of the input as it reads it.
struct Reading {
  std::uint64_t read_end = 0;    // bytes read
  std::uint64_t line_start = 0;  // just after the last line feed read
  char last_byte = 0;
  bool ended = false;
  bool comment_seen = false;  // a comment line read: the echo is on
  char tail[kMaxPieceSize];   // the next part's first bytes
  std::size_t tail_size = 0;
};

// Whether the line around the semicolon at `at` in `bytes` is a comment line
// to the dialogue's eyes. A guess: the line may begin before `bytes`, or be
// the second piece of a long one.
bool comment_line_at(const char* bytes, const char* at, const char* end) {
  const char* start = at;
  const char* first = at - std::min<std::ptrdiff_t>(at - bytes, kMaxPieceSize);
  while (start > first && start[-1] != '\n') --start;
  std::size_t after =
      std::min<std::size_t>(static_cast<std::size_t>(end - at), kMaxPieceSize);
  const void* feed = std::memchr(at, '\n', after);
  const char* line_end =
      feed != nullptr ? static_cast<const char*>(feed) + 1 : at + after;
  return line_command(std::string_view(
             start, static_cast<std::size_t>(line_end - start))) == ';';
}

void look_for_comments(Reading& reading, const char* bytes, const char* from,
                       const char* end) {
  while (!reading.comment_seen && from < end) {
    const void* found =
        std::memchr(from, ';', static_cast<std::size_t>(end - from));
    if (found == nullptr) return;
    const char* at = static_cast<const char*>(found);
    reading.comment_seen = comment_line_at(bytes, at, end);
    from = at + 1;
  }
}

// Fills `slot` with the next part: the tail the part before it left, then
// reads of the source as the one-thread reader makes them.
void fill_part(PartSlot& slot, Reading& reading, const LaneSettings& settings) {
  slot.guess = reading.comment_seen ? 1 : 0;
  slot.tail = reading.tail_size;
  std::memcpy(slot.bytes, reading.tail, reading.tail_size);
  slot.read_base = reading.read_end;
  slot.reads = 0;
  std::size_t size = slot.tail;
  std::size_t own = 0;  // bytes of the part's own reads
  std::size_t room = sizeof slot.bytes;
  while (!reading.ended) {
    if ((slot.reads >= settings.part_reads && own > kMaxPieceSize) ||
        slot.reads == kMaxPartReads || room - size < kInputBlockSize) {
      break;
    }
    long got = settings.source.read(settings.source.context, slot.bytes + size,
                                    kInputBlockSize);
    if (got <= 0) {
      reading.ended = true;
      break;
    }
    auto n = static_cast<std::size_t>(got);
    const char* from = slot.bytes + size;
    look_for_comments(reading, slot.bytes, from, from + n);
    for (const char* p = from + n; p > from; --p) {
      if (p[-1] == '\n') {
        reading.line_start = reading.read_end + (p - from);
        break;
      }
    }
    slot.read_sizes[slot.reads++] = n;
    size += n;
    own += n;
    reading.read_end += n;
    reading.last_byte = from[n - 1];
  }
  slot.closes = reading.ended;
  if (reading.ended) {
    slot.size = size;
    reading.tail_size = 0;
    return;
  }
  std::uint64_t next = first_piece_after_read(
      reading.line_start, reading.read_end, reading.last_byte);
  auto tail = static_cast<std::size_t>(reading.read_end - next);
  slot.size = size - tail;
  std::memcpy(reading.tail, slot.bytes + slot.size, tail);
  reading.tail_size = tail;
}

void dispatch_parts(DialogueLanes& lanes, int count,
                    const LaneSettings& settings, LanesEnd& result) {
  Reading reading;
  for (std::uint64_t part = 0;; ++part) {
    Lane& lane = lanes.lane[part % static_cast<std::uint64_t>(count)];
    PartSlot& slot = lane.slots[(part / static_cast<std::uint64_t>(count)) % 2];
    {
      std::unique_lock<std::mutex> lock(lanes.mutex);
      lanes.changed.wait(lock, [&] { return !slot.filled; });
    }
    // A part has ended the dialogue: nothing more is read.
    if (lanes.ended.load(std::memory_order_relaxed)) break;
    slot.part = part;
    slot.opens = part == 0;
    fill_part(slot, reading, settings);
    {
      std::lock_guard<std::mutex> lock(lanes.mutex);
      slot.filled = true;
    }
    lanes.changed.notify_all();
    if (slot.closes) break;
  }
  result.bytes_read = reading.read_end;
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
    lane.slots[0].filled = false;
    lane.slots[1].filled = false;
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

std::uint64_t first_piece_after_read(std::uint64_t line_start,
                                     std::uint64_t read_end, char last_byte) {
  std::uint64_t rest = read_end - line_start;
  if (rest < kMaxPieceSize) return line_start;
  std::uint64_t whole = rest / kMaxPieceSize * kMaxPieceSize;
  if (whole < rest) return line_start + whole;
  // The last piece ends with the read. A carriage return there may yet be
  // followed by a line feed: the reader reads on first.
  return last_byte == '\r' ? read_end - kMaxPieceSize : read_end;
}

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
  dispatch_parts(lanes, count, settings, result);
  end_lanes(lanes, count);
  result.status = lanes.status;
  result.parts_run_again = lanes.parts_run_again;
  result.bytes_taken =
      lanes.ended.load() ? lanes.bytes_taken : result.bytes_read;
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
  if (end.bytes_taken < end.bytes_read) {
    ::lseek(STDIN_FILENO, -static_cast<off_t>(end.bytes_read - end.bytes_taken),
            SEEK_CUR);
  }
  status = end.status;
  return true;
}

}  // namespace tfo
