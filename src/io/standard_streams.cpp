/*
 * Connects the reader and writer to standard input, output and error, and owns the static buffers
 * behind them. Opening sets the sink and the first buffer before the optional steps, because the
 * writer thread takes its sink from the output already set up. Closing stops that thread.
 */
#include "io/standard_streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

#if TFO_WRITER_THREAD
#include "io/writer_thread.h"
#endif
#if defined(__wasi__)
#include "io/host_writer.h"
#endif

namespace tfo {
namespace {

#if TFO_WRITER_THREAD
constexpr std::size_t kStandardBuffers = kWriterBuffers;
#else
constexpr std::size_t kStandardBuffers = 1;
#endif

// Static storage: the buffers are too large to want on the stack, and pages
// that a run never fills are never touched.
char output_buffers[kStandardBuffers][kStandardOutputBufferSize];
char error_buffer[kOutputBufferSize];
#if TFO_WRITER_THREAD
WriterThread writer;
#endif
#if defined(__wasi__)
HostWriter host_writer;
#endif

}  // namespace

void open_standard_streams(Input& input, Output& output) {
  input.source = fd_input_source();
  set_sink(output, fd_output_sink());
  use_buffer(output, output_buffers[0], kStandardOutputBufferSize);
  if (distinct_destinations(STDOUT_FILENO, STDERR_FILENO)) {
    hold_streams_apart(output, error_buffer, sizeof error_buffer);
  }
#if TFO_WRITER_THREAD
  if (::isatty(STDOUT_FILENO) == 0 && writer_thread_pays()) {
    writer.sink = sink_of(output);
    // The list includes buffer 0, which the output is already filling.
    for (std::size_t i = 0; i < kStandardBuffers; ++i) {
      writer.buffers[i] = output_buffers[i];
    }
    hand_buffers_over(output, writer_thread_handoff(writer));
  }
#endif
#if defined(__wasi__)
  if (find_host_writer(host_writer)) {
    hand_buffers_over(output, host_writer_handoff(host_writer));
  }
#endif
}

bool standard_streams_allow_lanes(std::uint64_t min_size, bool& streams_apart) {
  struct stat input {};
  if (::fstat(STDIN_FILENO, &input) != 0 || !S_ISREG(input.st_mode) ||
      ::isatty(STDOUT_FILENO) != 0) {
    return false;
  }
  off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
  // What counts is what lies beyond the current offset: a file of 1000 bytes read up to 300 has
  // 700 left, so a minimum of 800 is refused.
  if (at < 0 || input.st_size - at < static_cast<off_t>(min_size)) {
    return false;
  }
  // Set only on the way to true; after false the caller's value is unchanged.
  streams_apart = distinct_destinations(STDOUT_FILENO, STDERR_FILENO);
  return true;
}

void give_back_standard_input(std::uint64_t bytes) {
  // Relative to the current offset: at 4096 with 96 bytes untaken, the next reader starts at 4000.
  if (bytes > 0) ::lseek(STDIN_FILENO, -static_cast<off_t>(bytes), SEEK_CUR);
}

void close_standard_streams() {
#if TFO_WRITER_THREAD
  stop_writer_thread(writer);
#endif
}

}  // namespace tfo
