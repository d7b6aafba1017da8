#include "io/turn_writer.h"

#include <cerrno>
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

// Writes the held buffers in their order, up to the first that fails.
void write_held(TurnWriter& writer) {
  for (std::size_t i = 0; i < writer.held_count && writer.error == 0; ++i) {
    const TurnWriter::Held& held = writer.held[i];
    writer.error = deliver(writer, Stream::out, held.data, held.size);
    if (writer.error != 0) {
      writer.failed_err_held = held.err_held;
      writer.failed_held = true;
    }
  }
  writer.held_count = 0;
}

int write_in_turn(void* context, Stream stream, const char* data,
                  std::size_t size) {
  auto& writer = *static_cast<TurnWriter*>(context);
  if (take_turn(writer) != TurnState::writing) return ECANCELED;
  if (stream == Stream::out) return deliver(writer, stream, data, size);
  if (writer.replaying) return 0;
  PartTurns& turns = *writer.turns;
  if (turns.err_error == 0) {
    turns.err_error = deliver(writer, stream, data, size);
  }
  return turns.err_error;
}

char* give_in_turn(void* context, char* data, std::size_t size,
                   std::size_t err_held) {
  auto& writer = *static_cast<TurnWriter*>(context);
  if (writer.state == TurnState::waiting) {
    writer.held[writer.held_count++] = {data, size, err_held};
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
}

}  // namespace tfo
