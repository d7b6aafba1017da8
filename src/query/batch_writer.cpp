#include "query/batch_writer.h"

#if !defined(__wasi__)
#include "io/helper_thread.h"
#endif

namespace tfo {
namespace {

#if !defined(__wasi__)
// The thread's stack: a batch of objects is written with little, and a
// line that is no configuration decided as the library decides it.
constexpr std::size_t kWriterStack = std::size_t{512} * 1024;

void* run_writer(void* context) {
  auto& writer = *static_cast<BatchWriter*>(context);
  for (std::uint64_t seen = 1;; ++seen) {
    wait_for_steps(writer.given, seen);
    if (writer.ending) return nullptr;
    writer.write(writer.context);
    take_step(writer.written);
  }
}

// Whether the thread runs, started with the first batch where the tools
// have threads.
bool thread_runs(BatchWriter& writer) {
  return helper_thread_runs(writer.thread, TFO_QUERY_THREADS != 0, run_writer,
                            &writer, kWriterStack);
}
#endif

}  // namespace

void give_batch(BatchWriter& writer, void (*write)(void* context),
                void* context) {
#if !defined(__wasi__)
  batch_written(writer);
  if (thread_runs(writer)) {
    writer.write = write;
    writer.context = context;
    ++writer.batches;
    take_step(writer.given);
    return;
  }
#else
  (void)writer;
#endif
  write(context);
}

void batch_written(BatchWriter& writer) {
#if !defined(__wasi__)
  if (writer.thread.started) wait_for_steps(writer.written, writer.batches);
#else
  (void)writer;
#endif
}

bool writes_apart(const BatchWriter& writer) {
#if !defined(__wasi__)
  return writer.thread.started;
#else
  (void)writer;
  return false;
#endif
}

void stop_batch_writer(BatchWriter& writer) {
#if !defined(__wasi__)
  if (!writer.thread.started) return;
  batch_written(writer);
  writer.ending = true;
  take_step(writer.given);
  join_helper_thread(writer.thread);
#else
  (void)writer;
#endif
}

}  // namespace tfo
