#include <unistd.h>

#include <cstddef>

#include "dialogue/dialogue.h"
#include "io/input.h"
#include "io/output.h"
#if TFO_WRITER_THREAD
#include "io/writer_thread.h"
#endif

namespace {

// Standard output is written in pieces of up to 1 MiB: on a file the system
// takes large writes for markedly less time per byte than 64 KiB ones.
// Pages that a run never fills are never touched.
constexpr std::size_t kToolBufferSize = std::size_t{1024} * 1024;

#if TFO_WRITER_THREAD
constexpr std::size_t kOutputBuffers = tfo::kWriterBuffers;
#else
constexpr std::size_t kOutputBuffers = 1;
#endif

// Static storage: the buffers are too large to want on the stack.
tfo::Input input;
tfo::Output output;
char output_buffers[kOutputBuffers][kToolBufferSize];
char error_buffer[tfo::kOutputBufferSize];
#if TFO_WRITER_THREAD
tfo::WriterThread writer;
#endif

}  // namespace

int main() {
  input.source = tfo::fd_input_source();
  output.sink = tfo::fd_output_sink();
  tfo::use_buffer(output, output_buffers[0], kToolBufferSize);
  // Standard error gets a buffer of its own where it goes elsewhere than
  // standard output.
  if (tfo::distinct_destinations(STDOUT_FILENO, STDERR_FILENO)) {
    tfo::hold_streams_apart(output, error_buffer, sizeof error_buffer);
  }
#if TFO_WRITER_THREAD
  // Where standard output goes to a file or pipe, a thread writes each full
  // buffer while the dialogue goes on; on a terminal every answer is
  // written before the next line is read anyway.
  if (::isatty(STDOUT_FILENO) == 0 && tfo::writer_thread_pays()) {
    writer.sink = output.sink;
    for (std::size_t i = 0; i < kOutputBuffers; ++i) {
      writer.buffers[i] = output_buffers[i];
    }
    tfo::hand_buffers_over(output, tfo::writer_thread_handoff(writer));
  }
  int status = tfo::run_dialogue(input, output);
  tfo::stop_writer_thread(writer);
  return status;
#else
  return tfo::run_dialogue(input, output);
#endif
}
