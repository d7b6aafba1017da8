#include "io/turn_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tfo {
namespace {

// Every write of the part to the streams. Once replaying, the writes of
// standard output are counted and the one that failed fails again.
int deliver(TurnWriter& writer, Stream stream, const char* data,
            std::size_t size) {
  if (stream == Stream::out) ++writer.out_writes;
  if (writer.replaying) {
    bool again =
        stream == Stream::out && writer.out_writes == writer.failed_write;
    return again ? writer.replay_error : 0;
  }
  int error = writer.sink.write(writer.sink.context, stream, data, size);
  if (error != 0 && stream == Stream::out && writer.failed_write == 0) {
    writer.failed_write = writer.out_writes;
  }
  return error;
}

// A write of standard error in its turn, unless one has failed before.
int deliver_err(TurnWriter& writer, const char* data, std::size_t size) {
  if (writer.replaying) return 0;
  PartTurns& turns = *writer.turns;
  if (turns.err_error == 0) {
    turns.err_error = deliver(writer, Stream::err, data, size);
  }
  return turns.err_error;
}

// A held buffer of standard output failed: the bytes of standard error its
// writer held then go out in one write, as the writer would have written
// them on its failure, where they have been copied since; those it still
// holds it writes itself (failed_err_held).
void failed_held_write(TurnWriter& writer, std::size_t after) {
  std::size_t err_held = writer.held[after].err_held;
  for (std::size_t i = after + 1; i < writer.held_count; ++i) {
    const TurnWriter::Held& held = writer.held[i];
    if (held.stream != Stream::err) continue;
    // The copies of standard error lie one after the other.
    auto copied = static_cast<std::size_t>(writer.err_arena + writer.err_used -
                                           held.data);
    std::size_t n = std::min(err_held, copied);
    deliver_err(writer, held.data, n);
    err_held -= n;
    break;
  }
  writer.failed_err_held = err_held;
  writer.failed_held = true;
}

// Writes the held buffers in their order, up to the first of standard
// output that fails.
void write_held(TurnWriter& writer) {
  for (std::size_t i = 0; i < writer.held_count && writer.error == 0; ++i) {
    const TurnWriter::Held& held = writer.held[i];
    if (held.stream == Stream::err) {
      deliver_err(writer, held.data, held.size);
      continue;
    }
    writer.error = deliver(writer, Stream::out, held.data, held.size);
    if (writer.error != 0) failed_held_write(writer, i);
  }
  writer.held_count = 0;
  writer.err_used = 0;
}

// Copies a write of standard error until the turn, where there is room.
bool hold_err(TurnWriter& writer, const char* data, std::size_t size) {
  if (writer.state != TurnState::waiting || writer.replaying ||
      writer.held_count == kTurnHeldBuffers ||
      writer.err_arena_size - writer.err_used < size) {
    return false;
  }
  char* copy = writer.err_arena + writer.err_used;
  std::memcpy(copy, data, size);
  writer.err_used += size;
  writer.held[writer.held_count++] = {Stream::err, copy, size, 0};
  return true;
}

int write_in_turn(void* context, Stream stream, const char* data,
                  std::size_t size) {
  auto& writer = *static_cast<TurnWriter*>(context);
  if (stream == Stream::err && hold_err(writer, data, size)) return 0;
  if (take_turn(writer) != TurnState::writing) return ECANCELED;
  if (stream == Stream::out) return deliver(writer, stream, data, size);
  return deliver_err(writer, data, size);
}

char* give_in_turn(void* context, char* data, std::size_t size,
                   std::size_t err_held) {
  auto& writer = *static_cast<TurnWriter*>(context);
  if (writer.state == TurnState::waiting) {
    writer.held[writer.held_count++] = {Stream::out, data, size, err_held};
    char* next = data + size;
    if (writer.held_count < kTurnHeldBuffers &&
        static_cast<std::size_t>(writer.arena + writer.arena_size - next) >=
            writer.capacity) {
      return next;
    }
    // No room for another: the turn is waited for, and every buffer held
    // is written then.
    if (take_turn(writer) != TurnState::writing || writer.error != 0) {
      return nullptr;
    }
    return writer.arena;
  }
  if (writer.state != TurnState::writing || writer.error != 0) return nullptr;
  writer.error = deliver(writer, Stream::out, data, size);
  if (writer.error != 0) {
    writer.failed_err_held = err_held;
    return nullptr;
  }
  return data;
}

int wait_in_turn(void* context, std::size_t& err_held) {
  auto& writer = *static_cast<TurnWriter*>(context);
  if (take_turn(writer) != TurnState::writing) {
    err_held = 0;
    return ECANCELED;
  }
  err_held = writer.failed_err_held;
  return writer.error;
}

// Nothing held, nothing written.
void start_over(TurnWriter& writer, int guess, TurnState state) {
  writer.guess = guess;
  writer.state = state;
  writer.held_count = 0;
  writer.failed_err_held = 0;
  writer.out_writes = 0;
  writer.err_used = 0;
}

}  // namespace

void begin_part(TurnWriter& writer, std::uint64_t part, int guess) {
  writer.part = part;
  start_over(writer, guess, TurnState::waiting);
  writer.error = 0;
  writer.failed_write = 0;
  writer.failed_held = false;
  writer.replaying = false;
}

TurnState take_turn(TurnWriter& writer) {
  if (writer.state != TurnState::waiting) return writer.state;
  PartTurns& turns = *writer.turns;
  wait_for_steps(turns.passed, writer.part);
  writer.carried = turns.carried;
  if (turns.stopped) {
    writer.state = TurnState::dropped;
    writer.held_count = 0;
  } else if (turns.carried != writer.guess) {
    writer.state = TurnState::wrong_guess;
    writer.held_count = 0;
  } else {
    writer.state = TurnState::writing;
    write_held(writer);
  }
  return writer.state;
}

void pass_turn(TurnWriter& writer, int carried, bool stop) {
  PartTurns& turns = *writer.turns;
  turns.carried = carried;
  turns.stopped = turns.stopped || stop;
  // Must come last: the next part may read both fields as soon as it sees the step.
  take_step(turns.passed);
}

void write_again(TurnWriter& writer, int guess) {
  start_over(writer, guess, TurnState::writing);
  writer.error = 0;
}

void replay_failure(TurnWriter& writer) {
  start_over(writer, writer.guess, TurnState::writing);
  writer.replay_error = writer.error;
  writer.error = 0;
  writer.replaying = true;
}

OutputSink turn_sink(TurnWriter& writer) {
  return OutputSink{write_in_turn, &writer};
}

Handoff turn_handoff(TurnWriter& writer) {
  return Handoff{give_in_turn, wait_in_turn, &writer};
}

void open_turn_output(Output& output, TurnWriter& writer) {
  std::destroy_at(&output);
  std::construct_at(&output);
  set_sink(output, turn_sink(writer));
  use_buffer(output, writer.arena, writer.capacity);
  hand_buffers_over(output, turn_handoff(writer), true);
  if (writer.err_arena != nullptr) order_err_behind_handoff(output);
}

}  // namespace tfo
