#include "io/input.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/line_feed.h"

namespace tfo {
namespace {

// A descriptor set non-blocking has no bytes yet: that is no end of input,
// and the read waits until there are some (or the input has ended or
// failed, which the read then tells).
long read_fd(void*, char* buffer, std::size_t capacity) {
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    pollfd entry{STDIN_FILENO, POLLIN, 0};
    if (::poll(&entry, 1, -1) < 0 && errno != EINTR) return -1;
  }
}

// Whether standard input has bytes (or its end) to give at once.
bool fd_ready(void*) {
  pollfd entry{STDIN_FILENO, POLLIN, 0};
  return ::poll(&entry, 1, 0) > 0;
}

// A regular file has every byte (and its end) at hand. So poll says too,
// where it takes files: node's WASI does not, and fails.
bool file_ready(void*) { return true; }

// Reads the next block once every byte of the last one has been taken.
// Returns false when the input has ended.
bool refill(Input& input, BeforeRead before_read) {
  if (input.ended) return false;
  input.start = 0;
  input.end = 0;
  before_read.call(before_read.context,
                   input.source.ready != nullptr &&
                       input.source.ready(input.source.context));
  long got =
      input.source.read(input.source.context, input.block, kInputBlockSize);
  if (got <= 0) {
    input.ended = true;
    return false;
  }
  input.end = static_cast<std::size_t>(got);
  return true;
}

// Most pieces are whole lines in the block: taken where they are. Returns
// false where the block holds no whole line of a piece's length.
bool take_whole_line(Input& input, Piece& piece) {
  if (input.start == input.end) return false;
  char* from = input.block + input.start;
  std::size_t available = input.end - input.start;
  std::size_t n = available < kMaxPieceSize ? available : kMaxPieceSize;
  const char* line_feed = find_line_feed(from, n);
  if (line_feed == nullptr) return false;
  std::size_t taken = static_cast<std::size_t>(line_feed - from) + 1;
  input.start += taken;
  piece.data = from;
  piece.size = taken;
  // A carriage return right before the line feed belongs to the line end.
  if (taken > 1 && from[taken - 2] == '\r') {
    from[taken - 2] = '\n';
    --piece.size;
  }
  return true;
}

void settle_before_read(void* context, bool ready) {
  settle_output(*static_cast<Output*>(context), ready);
}

}  // namespace

void settle_output(Output& output, bool ready) {
  if (ready) {
    hand_over_held(output);
  } else {
    flush_output(output);
  }
}

InputSource fd_input_source() {
  struct stat input {};
  bool file = ::fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode);
  return InputSource{read_fd, nullptr, file ? file_ready : fd_ready};
}

bool read_piece(Input& input, Output& output, Piece& piece) {
  if (take_whole_line(input, piece)) return true;
  return read_piece(input, BeforeRead{settle_before_read, &output}, piece);
}

bool read_piece(Input& input, BeforeRead before_read, Piece& piece) {
  if (take_whole_line(input, piece)) return true;
  // Else the piece is put together in `text`, from this block and the next.
  piece.data = piece.text;
  piece.size = 0;
  while (piece.size < kMaxPieceSize) {
    if (input.start == input.end && !refill(input, before_read)) break;
    // Take the bytes up to the next line feed, as many as the piece has room
    // for.
    const char* from = input.block + input.start;
    std::size_t available = input.end - input.start;
    std::size_t room = kMaxPieceSize - piece.size;
    std::size_t n = available < room ? available : room;
    const char* line_feed = find_line_feed(from, n);
    std::size_t taken = line_feed != nullptr
                            ? static_cast<std::size_t>(line_feed - from) + 1
                            : n;
    std::memcpy(piece.text + piece.size, from, taken);
    piece.size += taken;
    input.start += taken;
    if (line_feed != nullptr) {
      // A carriage return right before the line feed belongs to the line end.
      if (taken > 1 && from[taken - 2] == '\r') {
        --piece.size;
        piece.text[piece.size - 1] = '\n';
      }
      return true;
    }
    // A carriage return at the end of what was taken may still be followed
    // by a line feed in the next block or beyond the piece's room.
    if (piece.text[piece.size - 1] == '\r') {
      if (input.start == input.end) refill(input, before_read);
      if (input.start < input.end && input.block[input.start] == '\n') {
        piece.text[piece.size - 1] = '\n';
        ++input.start;
        return true;
      }
    }
  }
  return piece.size > 0;
}

}  // namespace tfo
