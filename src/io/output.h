#ifndef TFO_IO_OUTPUT_H
#define TFO_IO_OUTPUT_H

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tfo {

enum class Stream { out = 1, err = 2 };

// Where the writer's bytes finally go. `write` delivers all of `size` bytes
// to the stream and returns 0, or returns the errno value of the failure.
struct OutputSink {
  int (*write)(void* context, Stream stream, const char* data,
               std::size_t size);
  void* context;
};

inline constexpr std::size_t kOutputBufferSize = std::size_t{64} * 1024;

// The one writer of the tool. Bytes for standard output and standard error
// are held in one buffer that only ever holds bytes of one stream; it is
// handed to the sink before a byte for the other stream is taken, when it is
// full, before the tool waits for input and before every exit. Both streams
// therefore see exactly the bytes, in exactly the order, that an unbuffered
// writer would have produced, also when they share one file or pipe.
struct Output {
  OutputSink sink;
  Stream held_stream = Stream::out;
  std::size_t held_size = 0;
  int error = 0;  // errno of the first failed write; later output is dropped
  char held[kOutputBufferSize];
};

// A sink onto file descriptors 1 and 2 that retries interrupted and partial
// writes.
OutputSink fd_output_sink();

// The general case of write_text: hands the held bytes to the sink first
// when they belong to the other stream, and whenever the buffer fills up.
void write_text_flushing(Output& output, Stream stream, std::string_view text);

// Most texts fit into the held bytes of their own stream; they are copied
// there in line.
inline void write_text(Output& output, Stream stream, std::string_view text) {
  if (stream == output.held_stream &&
      text.size() <= kOutputBufferSize - output.held_size) {
    std::memcpy(output.held + output.held_size, text.data(), text.size());
    output.held_size += text.size();
    return;
  }
  write_text_flushing(output, stream, text);
}

// Room for the decimal form of any long, its sign included.
inline constexpr std::size_t kIntTextSize = 20;

// The decimal form of `value`, placed at the end of `text`.
std::string_view format_int(long value, char (&text)[kIntTextSize]);

inline void write_out(Output& output, std::string_view text) {
  write_text(output, Stream::out, text);
}
inline void write_err(Output& output, std::string_view text) {
  write_text(output, Stream::err, text);
}

// Hands the held bytes to the sink. Returns false once a write has failed.
bool flush_output(Output& output);

// Flushes, then ends the process with `status`. Used by the internal
// consistency checks that stop the tool.
[[noreturn]] void exit_after_flush(Output& output, int status);

// Writes "tfo: write error: <reason>\n" for the failed write straight to the
// sink's standard error.
void report_write_error(Output& output);

}  // namespace tfo

#endif
