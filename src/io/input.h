#ifndef TFO_IO_INPUT_H
#define TFO_IO_INPUT_H

#include <cstddef>
#include <string_view>

#include "io/output.h"

namespace tfo {

// Where the dialogue's bytes come from. `read` fills up to `capacity` bytes
// and returns their number, 0 at the end of input, or -1 on a read error
// (which the dialogue takes as the end of input).
// `ready`, where there is one, tells whether a read would return at once
// (with bytes, the end or an error); without it every read may wait.
struct InputSource {
  long (*read)(void* context, char* buffer, std::size_t capacity);
  void* context;
  bool (*ready)(void* context) = nullptr;
};

inline constexpr std::size_t kInputBlockSize = std::size_t{64} * 1024;

// A line is taken in pieces of at most this many characters, its newline
// counted; a longer line goes on in the next piece.
inline constexpr std::size_t kMaxPieceSize = 254;

// Standard input as the dialogue sees it: read in large blocks, with every
// "\r\n" taken as "\n", and cut into pieces of at most kMaxPieceSize
// characters that end after a newline.
struct Input {
  InputSource source;
  std::size_t start = 0;  // first unread byte of `block`
  std::size_t end = 0;    // one past the last byte read into `block`
  bool ended = false;     // the source reported its end or an error
  char block[kInputBlockSize];
};

// A source reading file descriptor 0, retrying interrupted reads and waiting
// for bytes where the descriptor is set non-blocking.
InputSource fd_input_source();

// A piece is taken where it lies in the input's block when it can be (a
// whole line there), else copied into `text`; either way it lasts until the
// next piece is taken.
struct Piece {
  const char* data = nullptr;
  std::size_t size = 0;
  char text[kMaxPieceSize];

  std::string_view view() const { return {data, size}; }
};

// Takes the next piece. Returns false when nothing could be read. Before
// each read of a block it settles `output` (settle_output).
bool read_piece(Input& input, Output& output, Piece& piece);

// The writer's bytes before a read: flushed where the read may wait for
// the source, so that everything printed so far is seen before the tool
// blocks; handed over (hand_over_held) where it will not wait.
void settle_output(Output& output, bool ready);

// What a reader does before it reads the next block, `ready` telling
// whether the read will return at once: a reader beside a thread that
// writes sees to the writer's bytes in its own way.
struct BeforeRead {
  void (*call)(void* context, bool ready);
  void* context;
};

// read_piece with `before_read` called before each read of a block.
bool read_piece(Input& input, BeforeRead before_read, Piece& piece);

}  // namespace tfo

#endif
