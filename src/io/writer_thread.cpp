#include "io/writer_thread.h"

#include "io/helper_thread.h"
#include "io/thread_plan.h"

namespace tfo {
namespace {

void write_jobs(WriterThread& writer) {
  std::unique_lock<std::mutex> lock(writer.mutex);
  for (;;) {
    writer.changed.wait(lock,
                        [&] { return writer.count > 0 || writer.ending; });
    if (writer.count == 0) return;
    WriterThread::Job job = writer.jobs[writer.first];
    bool failed_before = writer.error != 0;
    lock.unlock();
    int error = failed_before
                    ? 0
                    : writer.sink.write(writer.sink.context, Stream::out,
                                        job.data, job.size);
    lock.lock();
    if (error != 0) {
      writer.error = error;
      writer.failed_err_held = job.err_held;
    }
    writer.first = (writer.first + 1) % kWriterBuffers;
    --writer.count;
    writer.changed.notify_all();
  }
}

void* run_writer(void* writer) {
  write_jobs(*static_cast<WriterThread*>(writer));
  return nullptr;
}

// Without the thread a buffer is written before it is taken back, which
// leaves it free to be filled again.
char* write_here(WriterThread& writer, char* data, std::size_t size,
                 std::size_t err_held) {
  if (writer.error == 0) {
    writer.error =
        writer.sink.write(writer.sink.context, Stream::out, data, size);
    writer.failed_err_held = err_held;
  }
  return writer.error == 0 ? data : nullptr;
}

std::size_t index_of(const WriterThread& writer, const char* buffer) {
  std::size_t i = 0;
  while (i + 1 < kWriterBuffers && writer.buffers[i] != buffer) ++i;
  return i;
}

char* give(void* context, char* data, std::size_t size, std::size_t err_held) {
  auto& writer = *static_cast<WriterThread*>(context);
  // A refusal (too little memory or too many processes) is told by the
  // return value; the output then goes on without the thread.
  if (!helper_thread_runs(writer.thread, writer_thread_pays(), run_writer,
                          &writer, 0)) {
    return write_here(writer, data, size, err_held);
  }
  std::unique_lock<std::mutex> lock(writer.mutex);
  if (writer.error != 0) return nullptr;
  writer.jobs[(writer.first + writer.count) % kWriterBuffers] =
      WriterThread::Job{data, size, err_held};
  ++writer.count;
  writer.changed.notify_all();
  // The next buffer in turn is the one given longest ago: free once no more
  // than the others are still to be written.
  writer.changed.wait(lock, [&] { return writer.count < kWriterBuffers; });
  return writer.buffers[(index_of(writer, data) + 1) % kWriterBuffers];
}

int wait(void* context, std::size_t& err_held) {
  auto& writer = *static_cast<WriterThread*>(context);
  std::unique_lock<std::mutex> lock(writer.mutex);
  writer.changed.wait(lock, [&] { return writer.count == 0; });
  err_held = writer.failed_err_held;
  return writer.error;
}

}  // namespace

Handoff writer_thread_handoff(WriterThread& writer) {
  return Handoff{give, wait, &writer};
}

void stop_writer_thread(WriterThread& writer) {
  if (!writer.thread.started) return;
  {
    std::lock_guard<std::mutex> lock(writer.mutex);
    writer.ending = true;
  }
  writer.changed.notify_all();
  join_helper_thread(writer.thread);
}

bool writer_thread_pays() {
  return plan_threads(usable_processors()).writer_thread;
}

}  // namespace tfo
