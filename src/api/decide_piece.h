#ifndef TFO_API_DECIDE_PIECE_H
#define TFO_API_DECIDE_PIECE_H

#include <string_view>

#include "tfo/tfo.h"

namespace tfo {

// The case of one piece as the console's reader hands it to the parser: up
// to kMaxPieceSize bytes, with its newline where it has one, a carriage
// return before the newline already dropped. decide_case puts its line
// together so; tfo-query json decides the pieces it reads, the later pieces
// of a long line among them.
CaseResult decide_piece(std::string_view piece);

}  // namespace tfo

#endif
