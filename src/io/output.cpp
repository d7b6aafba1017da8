#include "io/output.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tfo {
namespace {

// Waits until `fd` takes bytes again (or has failed, which the next write
// then tells). Returns 0, or the errno value of a failed wait.
int wait_until_writable(int fd) {
  pollfd entry{fd, POLLOUT, 0};
  while (::poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int write_fd(void*, Stream stream, const char* data, std::size_t size) {
  int fd = stream == Stream::out ? STDOUT_FILENO : STDERR_FILENO;
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    // No bytes taken and no reason given: trying again would loop for ever.
    if (written == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (int error = wait_until_writable(fd); error != 0) return error;
  }
  return 0;
}

}  // namespace

// Defined here, so that a writer made with new Output() or
// std::make_unique<Output>() is not zeroed first.
Output::Output() {}  // NOLINT(modernize-use-equals-default)

OutputSink fd_output_sink() { return OutputSink{write_fd, nullptr}; }

bool distinct_destinations(int out_fd, int err_fd) {
  struct stat out {};
  struct stat err {};
  if (::fstat(out_fd, &out) != 0 || ::fstat(err_fd, &err) != 0) return false;
  if (out.st_dev == err.st_dev && out.st_ino == err.st_ino) return false;
  return ::isatty(out_fd) == 0 || ::isatty(err_fd) == 0;
}

namespace {

// Writes bytes of standard error, unless it has failed before.
void deliver_err(Output& output, const char* data, std::size_t size) {
  if (output.err_error == 0 && size > 0) {
    output.err_error =
        output.sink.write(output.sink.context, Stream::err, data, size);
  }
}

// A failed write to standard output. The `err_held` bytes held for standard
// error were written before the failure came to light, and its messages
// about the lines read so far still go out; nothing after them does.
void out_failed(Output& output, int error, std::size_t err_held) {
  deliver_err(output, output.err_buffer, err_held);
  output.err_size = 0;
  output.out_error = error;
}

// Writes bytes of `stream`, unless that stream has failed before.
void deliver(Output& output, Stream stream, const char* data,
             std::size_t size) {
  if (stream == Stream::err) {
    deliver_err(output, data, size);
    return;
  }
  int error = output.sink.write(output.sink.context, stream, data, size);
  if (error != 0) out_failed(output, error, output.err_size);
}

// Waits until the buffers given to the handoff are written. A write that
// failed there is taken as failed now, with the bytes of standard error
// that were held when its buffer was given.
void settle(Output& output) {
  if (!output.handed_over) return;
  output.handed_over = false;
  std::size_t err_held = 0;
  int error = output.handoff.wait(output.handoff.context, err_held);
  if (error != 0) out_failed(output, error, err_held);
}

// Hands the bytes `buffer` holds to the sink, after everything given to the
// handoff.
void hand_over_buffer(Output& output) {
  if (output.held_size == 0) return;
  settle(output);
  if (output.out_error == 0) {
    deliver(output, output.held_stream, output.buffer, output.held_size);
  }
  output.held_size = 0;
}

// Standard output's buffer goes to the handoff where there is one, the
// other stream's to the sink.
void pass_on_buffer(Output& output) {
  if (output.handoff.give == nullptr || output.held_stream != Stream::out) {
    hand_over_buffer(output);
    return;
  }
  char* next = output.handoff.give(output.handoff.context, output.buffer,
                                   output.held_size, output.err_size);
  output.handed_over = true;
  output.handoff_used = true;
  output.held_size = 0;
  if (next != nullptr) {
    output.buffer = next;
  } else {
    settle(output);
  }
}

void hand_over_err_buffer(Output& output) {
  if (output.err_size == 0) return;
  settle(output);
  if (output.out_error != 0) return;
  deliver_err(output, output.err_buffer, output.err_size);
  output.err_size = 0;
}

// Copies as much of `text` as there is room for after the `size` bytes held
// in `storage` of `capacity` bytes, and returns the rest.
std::string_view fill(char* storage, std::size_t capacity, std::size_t& size,
                      std::string_view text) {
  std::size_t n = std::min(text.size(), capacity - size);
  std::memcpy(storage + size, text.data(), n);
  size += n;
  text.remove_prefix(n);
  return text;
}

}  // namespace

bool flush_output(Output& output) {
  if (output.out_error != 0) return false;
  settle(output);
  hand_over_err_buffer(output);
  hand_over_buffer(output);
  return output.out_error == 0;
}

void hand_over_held(Output& output) {
  if (output.handoff.give == nullptr || output.held_stream != Stream::out ||
      output.out_error != 0 ||
      (!output.handoff_used && output.held_size < kHandoffStart)) {
    flush_output(output);
    return;
  }
  if (output.held_size > 0) pass_on_buffer(output);
}

void use_buffer(Output& output, char* storage, std::size_t capacity) {
  flush_output(output);
  output.buffer = storage;
  output.capacity = capacity;
}

void hold_streams_apart(Output& output, char* storage, std::size_t capacity) {
  flush_output(output);
  output.held_stream = Stream::out;
  output.err_buffer = storage;
  output.err_capacity = capacity;
  output.err_size = 0;
}

void hand_buffers_over(Output& output, Handoff handoff) {
  output.handoff = handoff;
}

void write_text_flushing(Output& output, Stream stream, std::string_view text) {
  if (output.out_error != 0) return;
  if (stream == Stream::err && output.err_buffer != nullptr) {
    text = fill(output.err_buffer, output.err_capacity, output.err_size, text);
    while (!text.empty()) {
      hand_over_err_buffer(output);
      if (output.out_error != 0) return;
      text =
          fill(output.err_buffer, output.err_capacity, output.err_size, text);
    }
    return;
  }
  if (stream != output.held_stream) {
    if (!flush_output(output)) return;
    output.held_stream = stream;
  }
  text = fill(output.buffer, output.capacity, output.held_size, text);
  while (!text.empty()) {
    pass_on_buffer(output);
    if (output.out_error != 0) return;
    text = fill(output.buffer, output.capacity, output.held_size, text);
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

int finish_output(Output& output, std::string_view program) {
  if (!flush_output(output)) {
    report_write_error(output, program);
    return 1;
  }
  return output.err_error != 0 ? 1 : 0;
}

void exit_after_flush(Output& output, int status) {
  int failed = finish_output(output);
  std::_Exit(failed != 0 ? failed : status);
}

void report_write_error(Output& output, std::string_view program) {
  if (output.out_error == 0) return;
  const char* reason = std::strerror(output.out_error);
  char message[256];
  std::size_t size = 0;
  for (std::string_view part :
       {program, std::string_view(": write error: "), std::string_view(reason),
        std::string_view("\n")}) {
    std::size_t n = part.size();
    if (n > sizeof message - size) n = sizeof message - size;
    std::memcpy(message + size, part.data(), n);
    size += n;
  }
  deliver_err(output, message, size);
}

}  // namespace tfo
