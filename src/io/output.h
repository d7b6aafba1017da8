#ifndef TFO_IO_OUTPUT_H
#define TFO_IO_OUTPUT_H

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tfo {

enum class Stream { out = 1, err = 2 };

// Where the writer's bytes finally go. `write` delivers all of `size` bytes
// to the stream and returns 0, or returns the errno value of the failure.
// It may wait (for a full pipe, say), but never gives up before every byte
// is out or the stream has failed.
struct OutputSink {
  int (*write)(void* context, Stream stream, const char* data,
               std::size_t size);
  void* context;
};

// Takes full buffers of standard output off the writer's hands, to be
// written while the tool goes on deciding into the next one
// (io/writer_thread.h has the one the tool uses).
struct Handoff {
  // Takes the `size` bytes at `data` to write them to standard output;
  // `err_held` is the number of bytes then held for standard error. Returns
  // the buffer to fill next, of the same capacity, once one is free; or null
  // where a write of a buffer given before has failed (wait tells which).
  char* (*give)(void* context, char* data, std::size_t size,
                std::size_t err_held);
  // Waits until every buffer given so far is written. Returns 0, or the
  // errno value of the first write that failed, `err_held` then set to what
  // was given with it.
  int (*wait)(void* context, std::size_t& err_held);
  void* context;
};

// The writer's own buffer. The tool gives it a larger one (use_buffer).
inline constexpr std::size_t kOutputBufferSize = std::size_t{64} * 1024;

// The one writer of the tool. Bytes for standard output and standard error
// are held in one buffer that only ever holds bytes of one stream; it is
// handed to the sink before a byte for the other stream is taken, when it is
// full, before the tool waits for input and before every exit. Both streams
// therefore see exactly the bytes, in exactly the order, that an unbuffered
// writer would have produced, also when they share one file or pipe.
//
// A failure of one stream loses only that stream's later bytes; see
// out_error and err_error.
//
// Where the two streams go to different destinations, nothing can observe
// the order between them, and hold_streams_apart gives standard error a
// buffer of its own: `buffer` then holds standard output only, and a message
// on standard error no longer hands standard output's bytes over early.
//
// The buffers are raw bytes, filled before they are read: construction
// leaves them as they are, and a writer is neither copied nor moved, as it
// points into itself.
//
// Its state is private: the functions below are its interface, and only
// output.h and output.cpp reach the state, through writer_state (which the
// lint step holds every other file off). A text may also be put together
// right in the buffer: reserve, then commit.
namespace detail {
struct OutputState {
  OutputState() {}  // NOLINT(modernize-use-equals-default): own_buffer raw
  OutputState(const OutputState&) = delete;
  OutputState& operator=(const OutputState&) = delete;
  OutputState(OutputState&&) = delete;
  OutputState& operator=(OutputState&&) = delete;
  ~OutputState() = default;

  OutputSink sink{};
  Stream held_stream = Stream::out;  // whose bytes `buffer` holds
  char* buffer = own_buffer;
  std::size_t capacity = kOutputBufferSize;
  std::size_t held_size = 0;
  // errno of the first failed write to standard output. From then on
  // nothing more is written, to either stream, and the dialogue ends.
  int out_error = 0;
  // errno of the first failed write to standard error. From then on the
  // bytes for standard error are dropped; standard output goes on.
  int err_error = 0;
  // Standard error's own buffer once the streams are held apart; null while
  // both share `buffer`.
  char* err_buffer = nullptr;
  std::size_t err_capacity = 0;
  std::size_t err_size = 0;
  // Where full buffers of standard output go once hand_buffers_over is
  // called; `give` is null until then. `handed_over` tells that a buffer
  // was given and not yet waited for.
  Handoff handoff{};
  bool handed_over = false;
  bool handoff_used = false;  // a buffer was given at least once
  // The sink writes standard error in its place behind the buffers given
  // (order_err_behind_handoff).
  bool err_in_order = false;
  char own_buffer[kOutputBufferSize];
};
}  // namespace detail

struct Output {
  Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  Output(Output&&) = delete;
  Output& operator=(Output&&) = delete;
  ~Output() = default;

 private:
  detail::OutputState state;

  friend detail::OutputState& writer_state(Output& output) {
    return output.state;
  }
  friend const detail::OutputState& writer_state(const Output& output) {
    return output.state;
  }
};

// Where the bytes go; set before the first byte is written.
inline void set_sink(Output& output, OutputSink sink) {
  writer_state(output).sink = sink;
}
inline OutputSink sink_of(const Output& output) {
  return writer_state(output).sink;
}

// errno of the first failed write to standard output (0 while none has
// failed): from then on nothing more is written, to either stream, and the
// dialogue ends.
inline int out_error(const Output& output) {
  return writer_state(output).out_error;
}
// errno of the first failed write to standard error (0 while none has
// failed): from then on its bytes are dropped; standard output goes on.
inline int err_error(const Output& output) {
  return writer_state(output).err_error;
}

// A sink onto file descriptors 1 and 2 that retries interrupted and partial
// writes, and waits until a descriptor set non-blocking takes bytes again.
// A write that takes no bytes at all fails with EIO.
OutputSink fd_output_sink();

// True when bytes written to `out_fd` and to `err_fd` end up in different
// places: fstat finds both, on different devices or inodes, and they are not
// both terminals (two terminals may well be one screen). One file or pipe
// shared by both, or a descriptor that cannot be examined, counts as the
// same destination.
bool distinct_destinations(int out_fd, int err_fd);

// From here on the bytes are held in `storage` of `capacity` bytes instead of
// the writer's own buffer. Whatever is held so far is handed over first.
void use_buffer(Output& output, char* storage, std::size_t capacity);

// From here on standard error is held in `storage` of `capacity` bytes, apart
// from standard output. Only for streams of distinct destinations; the sink
// then sees the bytes of each stream in their order, but not the order
// between the two. Whatever is held so far is handed over first.
void hold_streams_apart(Output& output, char* storage, std::size_t capacity);

inline constexpr std::size_t kHandoffStart = std::size_t{64} * 1024;

// From here on every full buffer of standard output goes to `handoff`,
// which writes it while the writer fills the next one, of the same capacity
// as the one in use. Before the tool waits for input, before a byte of
// standard error is handed to the sink, at a flush and at every exit, the
// writer waits until everything given is written, so that the sink sees the
// bytes in the same order as without a handoff, and a failed write comes to
// light at the same point. Only standard output's buffer is ever given.
// With `from_first_buffer`, a first piece of less than kHandoffStart bytes
// is given too, as every piece after it.
void hand_buffers_over(Output& output, Handoff handoff,
                       bool from_first_buffer = false);

// The handoff's sink writes standard error in its place behind the buffers
// given before: its bytes are handed to the sink without waiting for them,
// and at every hand_over_held too, before standard output's, as
// flush_output hands them over where there is no handoff. The sink thus
// sees the writes of both streams that a writer without a handoff makes.
void order_err_behind_handoff(Output& output);

// The general case of write_text: hands the held bytes to the sink first
// when they belong to the other stream, and whenever the buffer fills up.
void write_text_flushing(Output& output, Stream stream, std::string_view text);

// Copies `size` bytes. A text whose size is known when compiling, of 16 to
// 256 bytes, goes in pieces of sixteen, the last one ending with the text
// (and overlapping the one before): a few moves, where the compiler would
// copy it whole by a string instruction that is slow to start.
inline void copy_bytes(char* to, const char* from, std::size_t size) {
  constexpr std::size_t kPiece = 16;
#if defined(__GNUC__)
  if (__builtin_constant_p(size) != 0 && size >= kPiece &&
      size <= 16 * kPiece) {
    for (std::size_t at = 0; at + kPiece < size; at += kPiece) {
      std::memcpy(to + at, from + at, kPiece);
    }
    std::memcpy(to + size - kPiece, from + size - kPiece, kPiece);
    return;
  }
#endif
  std::memcpy(to, from, size);
}

// Most texts fit into the held bytes of their own stream; they are copied
// there in line.
inline void write_text(Output& output, Stream stream, std::string_view text) {
  detail::OutputState& state = writer_state(output);
  if (stream == state.held_stream &&
      text.size() <= state.capacity - state.held_size) {
    copy_bytes(state.buffer + state.held_size, text.data(), text.size());
    state.held_size += text.size();
    return;
  }
  write_text_flushing(output, stream, text);
}

// Whether a text of `stream` of at most `size` bytes may be put together in
// place, right after the held bytes; `at` is then where, and the text's end
// goes to commit. There is no such room where the buffer holds the other
// stream or less room is left: the caller then puts the text together
// elsewhere and writes it with write_text.
inline bool reserve(Output& output, Stream stream, std::size_t size,
                    char*& at) {
  detail::OutputState& state = writer_state(output);
  if (stream != state.held_stream || size > state.capacity - state.held_size) {
    return false;
  }
  at = state.buffer + state.held_size;
  return true;
}

// reserve for standard output, where a full buffer is first handed over
// (hand_over_held) when the held bytes leave too little room.
bool reserve_out_handing_over(Output& output, std::size_t size, char*& at);

// The text put together at what reserve gave ends at `end`.
inline void commit(Output& output, const char* end) {
  detail::OutputState& state = writer_state(output);
  state.held_size = static_cast<std::size_t>(end - state.buffer);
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

// Hands the held bytes to the sink, those of standard error first when the
// streams are held apart. Returns false once a write to standard output has
// failed.
bool flush_output(Output& output);

// Before a read that will not wait, and where the held bytes leave no room
// for a text to be put together in place: where there is a handoff and the
// buffer holds standard output, its bytes are given to the handoff, which
// writes them while the tool goes on; else this is flush_output. So is a first
// piece of less than kHandoffStart bytes: a short run (the help text and a
// few answers) is over before a thread would have started. Standard output
// thus goes to the sink in the same pieces either way; bytes held apart for
// standard error stay held until their buffer is full or the next flush.
void hand_over_held(Output& output);

// A write of standard output that another writer made to the same sink
// failed with `error`: from then on this writer has failed too, as if the
// write had been its own (out_error), and reports it so.
void take_out_failure(Output& output, int error);

// Flushes and returns the exit status the writing leaves: 0 when every byte
// reached its stream, else 1. A failure of standard output is reported on
// standard error (report_write_error) in the name of `program`.
int finish_output(Output& output, std::string_view program = "tfo");

// finish_output, then ends the process with `status`, or with 1 where a
// write failed. Used by the internal consistency checks that stop the tool.
[[noreturn]] void exit_after_flush(Output& output, int status);

// Writes "<program>: write error: <reason>\n" for the failed write to
// standard output straight to the sink's standard error.
void report_write_error(Output& output, std::string_view program = "tfo");

}  // namespace tfo

#endif
