#ifndef TFO_API_PIECE_CUTTER_H
#define TFO_API_PIECE_CUTTER_H

#include <cstddef>
#include <string_view>

#include "io/input.h"

namespace tfo {

// Cuts bytes fed in any parts into the pieces the console's reader takes
// (read_piece): every line feed ends a piece, a carriage return right
// before it is dropped, and a line longer than kMaxPieceSize bytes goes on
// in the next piece. The bytes of a piece not yet ended wait here for the
// next part.
struct PieceCutter {
  char carry[kMaxPieceSize];
  std::size_t size = 0;  // bytes in `carry`
};

// What is done with each piece: `call` returns false to stop the cutting
// (the dialogue has ended), and then cut_pieces returns how many of the
// bytes were taken up to the end of that piece.
struct PieceHandler {
  bool (*call)(void* context, std::string_view piece);
  void* context;
};

// Hands every piece that `bytes` end to `handler`, in order; returns how
// many bytes were taken: all of them, or fewer where the handler stopped.
std::size_t cut_pieces(PieceCutter& cutter, std::string_view bytes,
                       PieceHandler handler);

// At the end of the input: the piece left without its line feed, if any,
// goes to `handler`.
void cut_last_piece(PieceCutter& cutter, PieceHandler handler);

}  // namespace tfo

#endif
