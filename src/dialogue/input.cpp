#include "dialogue/input.h"

#include <unistd.h>

#include <cerrno>

namespace tfo {
namespace {

long read_fd(void*, char* buffer, std::size_t capacity) {
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

// Reads the next block once every byte of the last one has been taken.
// Returns false when the input has ended.
bool refill(Input& input, Output& output) {
  if (input.ended) return false;
  input.start = 0;
  input.end = 0;
  flush_output(output);
  long got =
      input.source.read(input.source.context, input.block, kInputBlockSize);
  if (got <= 0) {
    input.ended = true;
    return false;
  }
  input.end = static_cast<std::size_t>(got);
  return true;
}

}  // namespace

InputSource fd_input_source() { return InputSource{read_fd, nullptr}; }

bool read_piece(Input& input, Output& output, Piece& piece) {
  piece.size = 0;
  while (piece.size < kMaxPieceSize) {
    if (input.start == input.end && !refill(input, output)) break;
    char c = input.block[input.start++];
    if (c == '\r') {
      // A carriage return right before a line feed belongs to the line end.
      if (input.start == input.end) refill(input, output);
      if (input.start < input.end && input.block[input.start] == '\n') {
        c = '\n';
        ++input.start;
      }
    }
    piece.text[piece.size++] = c;
    if (c == '\n') break;
  }
  return piece.size > 0;
}

}  // namespace tfo
