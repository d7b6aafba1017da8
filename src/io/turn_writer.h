#ifndef TFO_IO_TURN_WRITER_H
#define TFO_IO_TURN_WRITER_H

#include <cstddef>
#include <cstdint>

#include "io/helper_thread.h"
#include "io/output.h"

namespace tfo {

// The order in which the parts of one output are written: each part is put
// together by a writer of its own, on a thread of its own, and written when
// the parts before it are out. A part may be put together on a guess of
// what the parts before it leave it (`carried`); where the guess was wrong,
// nothing of it is written and it is put together again.
struct PartTurns {
  // How many parts have passed their turn on: part number `passed` is the
  // one written now.
  StepCount passed;
  // Set by the part whose turn it is, before it passes the turn on; read
  // by the part whose turn comes next.
  bool stopped = false;  // no part from here on is written
  int carried = 0;       // what the parts written so far leave the next
  int err_error = 0;     // of the first failed write to standard error,
                         // after which no part writes to it
};

// How a part stands once its turn has come.
enum class TurnState {
  waiting,      // not yet its turn
  writing,      // its bytes are written
  dropped,      // a part before it ended the output: nothing is written
  wrong_guess,  // it was put together on a wrong guess: put it together again
};

// Full buffers a part holds until its turn comes.
inline constexpr std::size_t kTurnHeldBuffers = 64;

// The writer's sink and handoff for one part (turn_sink, turn_handoff).
// Until the part's turn comes, the buffers of standard output handed over
// are held, one after the other in `arena`, and the writes of standard
// error copied into `err_arena`, each in its place among them; a write of
// standard output to the sink, a wait for the held buffers, or an arena
// without room waits for the turn, and from then on every byte is written
// at once. So the streams see the part's writes as the writer made them.
// The failed writes come back to the writer as the writer thread's do:
// the first failure of standard output at the next wait, with the bytes of
// standard error held when its buffer was given. Where the part is not to
// be written (dropped, wrong_guess) every write fails with ECANCELED and
// nothing reaches the streams. Every field is the part's own thread's.
struct TurnWriter {
  PartTurns* turns = nullptr;
  OutputSink sink{};  // the streams
  char* arena = nullptr;
  std::size_t arena_size = 0;
  std::size_t capacity = 0;  // of each buffer handed over
  // Where the writes of standard error are copied until the turn, in their
  // place among those of standard output (null: such a write waits for the
  // turn), and how much of it is taken.
  char* err_arena = nullptr;
  std::size_t err_arena_size = 0;
  std::size_t err_used = 0;

  std::uint64_t part = 0;
  int guess = 0;
  TurnState state = TurnState::waiting;
  int carried = 0;  // what the parts before it left, once its turn came
  struct Held {
    Stream stream;
    const char* data;
    std::size_t size;
    std::size_t err_held;  // standard output: the bytes of standard error
                           // its writer held when it was given
  };
  Held held[kTurnHeldBuffers] = {};
  std::size_t held_count = 0;
  int error = 0;  // of the first failed write of standard output
  std::size_t failed_err_held = 0;
  // The writes of standard output the part made, which of them failed
  // (from 1; 0 where none did) and whether it was one held until the turn:
  // the part then learnt of it later than one thread would have.
  std::size_t out_writes = 0;
  std::size_t failed_write = 0;
  bool failed_held = false;
  // The part runs once more to stop where one thread stops (replay_failure):
  // nothing reaches the streams, the failed write fails again.
  bool replaying = false;
  int replay_error = 0;
};

// Makes `writer` ready for part number `part`, put together on `guess`.
void begin_part(TurnWriter& writer, std::uint64_t part, int guess);

// Waits for the part's turn, if it has not come yet, and then writes the
// buffers held. Returns how the part stands.
TurnState take_turn(TurnWriter& writer);

// Once the part is written (or dropped): the next part's turn, with what
// this one leaves it; `stop` where nothing after it is to be written.
void pass_turn(TurnWriter& writer, int carried, bool stop);

// The part has been put together again with the right guess, its turn
// already taken: from now on its bytes are written.
void write_again(TurnWriter& writer, int guess);

// A write of standard output held until the part's turn failed, after the
// part had gone on reading: the part is put together once more, writing
// nothing, its failed write failing there again with the same errno, so
// that its reader stops where the one-thread reader stops.
void replay_failure(TurnWriter& writer);

OutputSink turn_sink(TurnWriter& writer);
Handoff turn_handoff(TurnWriter& writer);

// Makes `output` anew for the part `writer` is ready for: nothing held or
// failed, its buffers of the writer's capacity from the start of the
// arena, each full one handed over to `writer` (turn_handoff), the first
// piece too, and every other write to `writer` (turn_sink).
void open_turn_output(Output& output, TurnWriter& writer);

}  // namespace tfo

#endif
