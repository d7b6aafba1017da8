#ifndef TFO_IO_WRITER_THREAD_H
#define TFO_IO_WRITER_THREAD_H

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "io/helper_thread.h"
#include "io/output.h"

namespace tfo {

// Buffers of standard output that take turns: the writer fills one while
// the thread writes the others.
inline constexpr std::size_t kWriterBuffers = 3;

// A thread that writes the full buffers of standard output handed to it, in
// the order given, while the tool decides into the next buffer. It starts
// with the first buffer given. After a failed write it writes nothing more
// and keeps the first failure for the next wait. Where the system refuses
// the thread, every buffer is written when it is given, on the tool's own
// thread, as the writer alone writes it.
struct WriterThread {
  // Set before the first buffer is given and never changed after: both
  // threads read them without the lock.
  OutputSink sink{};
  char* buffers[kWriterBuffers] = {};

  // Guarded by `mutex`: every field from `jobs` to `ending`, read and set
  // by both threads only while it is held. Where the thread was refused,
  // the tool's own thread alone sets `error` and `failed_err_held`, without
  // the lock. A buffer of a job not yet done is the writer thread's: the
  // tool's thread neither reads nor fills it until the job is done.
  std::mutex mutex;
  std::condition_variable changed;  // a job given, done, or the end
  struct Job {
    const char* data;
    std::size_t size;
    std::size_t err_held;
  };
  Job jobs[kWriterBuffers] = {};  // the jobs not yet done, from `first` on
  std::size_t first = 0;
  std::size_t count = 0;
  int error = 0;  // of the first write that failed
  std::size_t failed_err_held = 0;
  bool ending = false;  // set by stop_writer_thread: no more jobs come

  // The tool's own thread alone, without the lock: the thread, started
  // with the first buffer given, or refused.
  HelperThread thread;
};

// The handoff onto `writer`, which writes to `sink` and gives out its
// buffers in turn; the writer starts with buffers[0]. Each buffer has the
// capacity of the writer's.
Handoff writer_thread_handoff(WriterThread& writer);

// Ends the thread, once everything given is written.
void stop_writer_thread(WriterThread& writer);

// Whether a writer thread runs beside the tool: as the plan of threads for
// the processors there for the process says.
bool writer_thread_pays();

}  // namespace tfo

#endif
