#include "query/batch_writer.h"

#if !defined(__wasi__)
#include "io/helper_thread.h"
#include "io/writer_thread.h"
#endif

namespace tfo {
namespace {

#if !defined(__wasi__)
#if TFO_QUERY_THREADS
constexpr bool kQueryThreads = true;
#else
constexpr bool kQueryThreads = false;
#endif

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

// Starts the thread once, where it pays; whether it runs.
bool thread_runs(BatchWriter& writer) {
  if (!writer.started && !writer.refused) {
    if (!kQueryThreads || !writer_thread_pays()) {
      writer.refused = true;
      return false;
    }
    writer.started =
        start_helper_thread(writer.thread, run_writer, &writer, kWriterStack);
    writer.refused = !writer.started;
  }
  return writer.started;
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
  if (writer.started) wait_for_steps(writer.written, writer.batches);
#else
  (void)writer;
#endif
}

bool writes_apart(const BatchWriter& writer) {
#if !defined(__wasi__)
  return writer.started;
#else
  (void)writer;
  return false;
#endif
}

void stop_batch_writer(BatchWriter& writer) {
#if !defined(__wasi__)
  if (!writer.started) return;
  batch_written(writer);
  writer.ending = true;
  take_step(writer.given);
  ::pthread_join(writer.thread, nullptr);
  writer.started = false;
#else
  (void)writer;
#endif
}

}  // namespace tfo
