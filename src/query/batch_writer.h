#ifndef TFO_QUERY_BATCH_WRITER_H
#define TFO_QUERY_BATCH_WRITER_H

// The WebAssembly build has no threads.
#if !defined(__wasi__)
#include <cstdint>

#include "io/helper_thread.h"
#endif

namespace tfo {

// Writes the objects of one batch of lines at a time on a thread of its
// own, while the tool reads, parses and looks up the next batch, where the
// tools have threads and the process more than one processor. The writer
// that the batch is written to is the thread's while the batch is given:
// the tool's own thread touches it again only once the batch is written.
// Where the system refuses the thread, each batch is written when it is
// given, on the tool's own thread.
struct BatchWriter {
#if !defined(__wasi__)
  // Set by the tool's thread before its step of `given`, read by the
  // thread once it has seen that step: the batch, and the end.
  void (*write)(void* context) = nullptr;
  void* context = nullptr;
  bool ending = false;
  StepCount given;    // a step for each batch given, and one for the end
  StepCount written;  // a step for each batch written
  // The tool's own thread alone: the batches given, and the thread.
  std::uint64_t batches = 0;
  HelperThread thread;
#endif
};

// Has write(context) write a batch: on the thread, which starts with the
// first batch, or else at once. The batch given before is written
// (batch_written) first.
void give_batch(BatchWriter& writer, void (*write)(void* context),
                void* context);

// Waits until the batch given last is written.
void batch_written(BatchWriter& writer);

// Whether batches are written on the thread: the writer is then the
// thread's from give_batch to batch_written.
bool writes_apart(const BatchWriter& writer);

// Ends the thread, once the batch given last is written.
void stop_batch_writer(BatchWriter& writer);

}  // namespace tfo

#endif
