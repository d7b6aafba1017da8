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
Output::Output() = default;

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
  if (writer_state(output).err_error == 0 && size > 0) {
    writer_state(output).err_error = writer_state(output).sink.write(
        writer_state(output).sink.context, Stream::err, data, size);
  }
}

// A failed write to standard writer_state(output). The `err_held` bytes held
// for standard error were written before the failure came to light, and its
// messages about the lines read so far still go out; nothing after them does.
void out_failed(Output& output, int error, std::size_t err_held) {
  deliver_err(output, writer_state(output).err_buffer, err_held);
  writer_state(output).err_size = 0;
  writer_state(output).out_error = error;
}

// Writes bytes of `stream`, unless that stream has failed before.
void deliver(Output& output, Stream stream, const char* data,
             std::size_t size) {
  if (stream == Stream::err) {
    deliver_err(output, data, size);
    return;
  }
  int error = writer_state(output).sink.write(writer_state(output).sink.context,
                                              stream, data, size);
  if (error != 0) out_failed(output, error, writer_state(output).err_size);
}

// Waits until the buffers given to the handoff are written. A write that
// failed there is taken as failed now, with the bytes of standard error
// that were held when its buffer was given.
void settle(Output& output) {
  if (!writer_state(output).handed_over) return;
  writer_state(output).handed_over = false;
  std::size_t err_held = 0;
  int error = writer_state(output).handoff.wait(
      writer_state(output).handoff.context, err_held);
  if (error != 0) out_failed(output, error, err_held);
}

// Hands the bytes `buffer` holds to the sink, after everything given to the
// handoff.
void hand_over_buffer(Output& output) {
  if (writer_state(output).held_size == 0) return;
  settle(output);
  if (writer_state(output).out_error == 0) {
    deliver(output, writer_state(output).held_stream,
            writer_state(output).buffer, writer_state(output).held_size);
  }
  writer_state(output).held_size = 0;
}

// Standard output's buffer goes to the handoff where there is one, the
// other stream's to the sink.
void pass_on_buffer(Output& output) {
  if (writer_state(output).handoff.give == nullptr ||
      writer_state(output).held_stream != Stream::out) {
    hand_over_buffer(output);
    return;
  }
  char* next = writer_state(output).handoff.give(
      writer_state(output).handoff.context, writer_state(output).buffer,
      writer_state(output).held_size, writer_state(output).err_size);
  writer_state(output).handed_over = true;
  writer_state(output).handoff_used = true;
  writer_state(output).held_size = 0;
  if (next != nullptr) {
    writer_state(output).buffer = next;
  } else {
    settle(output);
  }
}

void hand_over_err_buffer(Output& output) {
  if (writer_state(output).err_size == 0) return;
  if (!writer_state(output).err_in_order) settle(output);
  if (writer_state(output).out_error != 0) return;
  deliver_err(output, writer_state(output).err_buffer,
              writer_state(output).err_size);
  writer_state(output).err_size = 0;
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
  if (writer_state(output).out_error != 0) return false;
  settle(output);
  hand_over_err_buffer(output);
  hand_over_buffer(output);
  return writer_state(output).out_error == 0;
}

void hand_over_held(Output& output) {
  if (writer_state(output).handoff.give == nullptr ||
      writer_state(output).held_stream != Stream::out ||
      writer_state(output).out_error != 0 ||
      (!writer_state(output).handoff_used &&
       writer_state(output).held_size < kHandoffStart)) {
    flush_output(output);
    return;
  }
  if (writer_state(output).err_in_order) hand_over_err_buffer(output);
  if (writer_state(output).held_size > 0) pass_on_buffer(output);
}

void order_err_behind_handoff(Output& output) {
  writer_state(output).err_in_order = true;
}

void use_buffer(Output& output, char* storage, std::size_t capacity) {
  flush_output(output);
  writer_state(output).buffer = storage;
  writer_state(output).capacity = capacity;
}

void hold_streams_apart(Output& output, char* storage, std::size_t capacity) {
  flush_output(output);
  writer_state(output).held_stream = Stream::out;
  writer_state(output).err_buffer = storage;
  writer_state(output).err_capacity = capacity;
  writer_state(output).err_size = 0;
}

bool reserve_out_handing_over(Output& output, std::size_t size, char*& at) {
  if (reserve(output, Stream::out, size, at)) return true;
  hand_over_held(output);
  return reserve(output, Stream::out, size, at);
}

void hand_buffers_over(Output& output, Handoff handoff,
                       bool from_first_buffer) {
  writer_state(output).handoff = handoff;
  writer_state(output).handoff_used = from_first_buffer;
}

void write_text_flushing(Output& output, Stream stream, std::string_view text) {
  if (writer_state(output).out_error != 0) return;
  if (stream == Stream::err && writer_state(output).err_buffer != nullptr) {
    text =
        fill(writer_state(output).err_buffer, writer_state(output).err_capacity,
             writer_state(output).err_size, text);
    while (!text.empty()) {
      hand_over_err_buffer(output);
      if (writer_state(output).out_error != 0) return;
      text = fill(writer_state(output).err_buffer,
                  writer_state(output).err_capacity,
                  writer_state(output).err_size, text);
    }
    return;
  }
  if (stream != writer_state(output).held_stream) {
    if (!flush_output(output)) return;
    writer_state(output).held_stream = stream;
  }
  text = fill(writer_state(output).buffer, writer_state(output).capacity,
              writer_state(output).held_size, text);
  while (!text.empty()) {
    pass_on_buffer(output);
    if (writer_state(output).out_error != 0) return;
    text = fill(writer_state(output).buffer, writer_state(output).capacity,
                writer_state(output).held_size, text);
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

void take_out_failure(Output& output, int error) {
  if (writer_state(output).out_error == 0 && error != 0) {
    out_failed(output, error, writer_state(output).err_size);
  }
}

int finish_output(Output& output, std::string_view program) {
  if (!flush_output(output)) {
    report_write_error(output, program);
    return 1;
  }
  return writer_state(output).err_error != 0 ? 1 : 0;
}

void exit_after_flush(Output& output, int status) {
  int failed = finish_output(output);
  std::_Exit(failed != 0 ? failed : status);
}

void report_write_error(Output& output, std::string_view program) {
  if (writer_state(output).out_error == 0) return;
  const char* reason = std::strerror(writer_state(output).out_error);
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
