#ifndef TFO_QUERY_BATCH_WRITER_H
#define TFO_QUERY_BATCH_WRITER_H

#include <cstdint>

#include "io/output.h"

// The WebAssembly build has no threads.
#if !defined(__wasi__)
#include "io/helper_thread.h"
#include "io/turn_writer.h"
#endif

namespace tfo {

// Puts the objects of one batch of lines together in `output`.
using WriteBatch = void (*)(void* batch, Output& output);

// The most lanes that put batches together at once.
inline constexpr int kMostBatchLanes = 3;

#if !defined(__wasi__)
struct LaneOutput;

// A thread that puts the batches given to it together, one at a time.
struct BatchLane {
  HelperThread thread;  // the tool's own thread's
  StepCount given;      // a step for each batch given, and one for the end
  StepCount done;       // a step for each batch put together and written
  // Set by the tool's thread before its step of `given`, read by the lane
  // once it has seen that step.
  WriteBatch write = nullptr;
  void* batch = nullptr;
  std::uint64_t number = 0;  // the batch's number, from 0, in the output
  bool ending = false;
  // Set by the lane before its step of `done`, read by the tool's thread
  // once it has seen that step: the errno of a failed write of standard
  // output, in the batch or in one before it (lanes that write in turn).
  int failed = 0;
  // Set by the tool's thread before the first batch is given. Where two
  // or more lanes run, the lane writes each batch to its own output (`own`,
  // the lane's alone, as `turn` is), in turn; where one runs, to the tool's
  // output (`tools`), which is then the lane's from the batch's step of
  // `given` to that of `done`.
  Output* tools = nullptr;
  LaneOutput* own = nullptr;
  TurnWriter turn;
};
#endif

// Puts the objects of the batches of lines together and writes them, in
// the order given, while the tool reads, parses and looks up the next
// batch: on lanes of their own, where the tools have threads and the
// process more than one processor. Two or three lanes, where there are
// processors for them, take the batches in turn, each writing the bytes it
// has put together while they are at hand in its cache, once the batches
// before it are out (their writes in turn, as the console's lanes write
// their parts). One lane writes into the tool's output, whose full buffers
// go to the writer thread. Where the system refuses the threads (or the
// memory of the lanes' outputs), the batches go to fewer lanes, or are
// written when they are given, on the tool's own thread; the bytes are the
// same either way.
struct BatchWriter {
  // The most lanes, set before the first batch (tests ask for each count):
  // 0, as the processors allow.
  int most_lanes = 0;
  // The tool's own thread alone.
  std::uint64_t batches = 0;  // the batches given
  std::uint64_t waited = 0;   // the batches known to be written
#if !defined(__wasi__)
  bool started = false;
  int count = 0;    // the lanes that run
  PartTurns turns;  // the lanes' own, where two or more run
  LaneOutput* outputs = nullptr;
  BatchLane lanes[kMostBatchLanes];
#endif
};

// Waits until the lane that takes the next batch is free, and returns how
// many batches are written by then (each before it too). A write of
// standard output that failed in them is then `output`'s.
std::uint64_t next_lane_free(BatchWriter& writer, Output& output);

// Has write(batch, output) put the next batch together and write it: on a
// lane, the lanes starting with the first batch, or else at once. The lane
// is free (next_lane_free) before.
void give_batch(BatchWriter& writer, WriteBatch write, void* batch,
                Output& output);

// Waits until every batch given is written; a write of standard output
// that failed in them is then `output`'s.
void batches_written(BatchWriter& writer, Output& output);

// Whether batches are put together on lanes: the output is then the lane's
// from give_batch to batches_written.
bool writes_apart(const BatchWriter& writer);

// Ends the lanes, once every batch given is written.
void stop_batch_writer(BatchWriter& writer, Output& output);

}  // namespace tfo

#endif
