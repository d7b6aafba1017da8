#include "io/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tfo {
namespace {

int write_fd(void*, Stream stream, const char* data, std::size_t size) {
  int fd = stream == Stream::out ? STDOUT_FILENO : STDERR_FILENO;
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

OutputSink fd_output_sink() { return OutputSink{write_fd, nullptr}; }

bool flush_output(Output& output) {
  if (output.error != 0) return false;
  if (output.held_size > 0) {
    output.error = output.sink.write(output.sink.context, output.held_stream,
                                     output.held, output.held_size);
    output.held_size = 0;
  }
  return output.error == 0;
}

void write_text_flushing(Output& output, Stream stream, std::string_view text) {
  if (output.error != 0) return;
  if (stream != output.held_stream) {
    if (!flush_output(output)) return;
    output.held_stream = stream;
  }
  while (!text.empty()) {
    std::size_t room = kOutputBufferSize - output.held_size;
    if (room == 0) {
      if (!flush_output(output)) return;
      room = kOutputBufferSize;
    }
    std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(output.held + output.held_size, text.data(), n);
    output.held_size += n;
    text.remove_prefix(n);
  }
}

std::string_view format_int(long value, char (&text)[kIntTextSize]) {
  char* end = text + kIntTextSize;
  char* p = end;
  // Work with the negative magnitude so that the lowest value needs no
  // special case.
  long rest = value < 0 ? value : -value;
  do {
    *--p = static_cast<char>('0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--p = '-';
  return {p, static_cast<std::size_t>(end - p)};
}

void exit_after_flush(Output& output, int status) {
  flush_output(output);
  std::_Exit(status);
}

void report_write_error(Output& output) {
  if (output.error == 0) return;
  const char* reason = std::strerror(output.error);
  char message[256];
  std::size_t size = 0;
  for (std::string_view part :
       {std::string_view("tfo: write error: "), std::string_view(reason),
        std::string_view("\n")}) {
    std::size_t n = part.size();
    if (n > sizeof message - size) n = sizeof message - size;
    std::memcpy(message + size, part.data(), n);
    size += n;
  }
  output.sink.write(output.sink.context, Stream::err, message, size);
}

}  // namespace tfo
