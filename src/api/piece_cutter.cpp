#include "api/piece_cutter.h"

#include <cstring>

#include "io/line_feed.h"

namespace tfo {
namespace {

// Hands on the piece in `carry` and empties it.
bool hand_on_carry(PieceCutter& cutter, PieceHandler handler) {
  std::string_view piece(cutter.carry, cutter.size);
  cutter.size = 0;
  return handler.call(handler.context, piece);
}

// What one byte added to the piece in `carry` ends: nothing, the piece
// with it, or a full piece held back for its carriage return, before it
// (the byte then begins the next piece, and is not taken yet).
enum class ByteEnds { nothing, piece, piece_before };

ByteEnds add_byte(PieceCutter& cutter, char c) {
  if (c == '\n') {
    if (cutter.size > 0 && cutter.carry[cutter.size - 1] == '\r') {
      cutter.carry[cutter.size - 1] = '\n';
    } else {
      cutter.carry[cutter.size++] = '\n';
    }
    return ByteEnds::piece;
  }
  // A full piece waits only where it ends in a carriage return, which a
  // line feed may still join.
  if (cutter.size == kMaxPieceSize) return ByteEnds::piece_before;
  cutter.carry[cutter.size++] = c;
  if (cutter.size == kMaxPieceSize && c != '\r') return ByteEnds::piece;
  return ByteEnds::nothing;
}

}  // namespace

std::size_t cut_pieces(PieceCutter& cutter, std::string_view bytes,
                       PieceHandler handler) {
  const char* data = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t at = 0;
  // A piece begun in an earlier part is finished byte by byte: it takes
  // at most a piece's bytes.
  while (cutter.size > 0 && at < n) {
    switch (add_byte(cutter, data[at])) {
      case ByteEnds::nothing:
        ++at;
        break;
      case ByteEnds::piece:
        ++at;
        if (!hand_on_carry(cutter, handler)) return at;
        break;
      case ByteEnds::piece_before:
        if (!hand_on_carry(cutter, handler)) return at;
        break;
    }
  }
  // Then each piece is handed on where it lies in `bytes`; one that needs
  // its carriage return dropped goes through `carry`.
  while (at < n) {
    const char* from = data + at;
    std::size_t available = n - at;
    std::size_t window = available < kMaxPieceSize ? available : kMaxPieceSize;
    const char* line_feed = find_line_feed(from, window);
    if (line_feed != nullptr) {
      std::size_t taken = static_cast<std::size_t>(line_feed - from) + 1;
      at += taken;
      bool more;
      if (taken > 1 && from[taken - 2] == '\r') {
        std::memcpy(cutter.carry, from, taken - 2);
        cutter.carry[taken - 2] = '\n';
        cutter.size = taken - 1;
        more = hand_on_carry(cutter, handler);
      } else {
        more = handler.call(handler.context, {from, taken});
      }
      if (!more) return at;
      continue;
    }
    if (window < kMaxPieceSize ||
        (from[kMaxPieceSize - 1] == '\r' && available == kMaxPieceSize)) {
      // The piece goes on in the next part.
      std::memcpy(cutter.carry, from, available);
      cutter.size = available;
      return n;
    }
    if (from[kMaxPieceSize - 1] == '\r' && from[kMaxPieceSize] == '\n') {
      std::memcpy(cutter.carry, from, kMaxPieceSize - 1);
      cutter.carry[kMaxPieceSize - 1] = '\n';
      cutter.size = kMaxPieceSize;
      at += kMaxPieceSize + 1;
      if (!hand_on_carry(cutter, handler)) return at;
      continue;
    }
    at += kMaxPieceSize;
    if (!handler.call(handler.context, {from, kMaxPieceSize})) return at;
  }
  return n;
}

void cut_last_piece(PieceCutter& cutter, PieceHandler handler) {
  if (cutter.size > 0) hand_on_carry(cutter, handler);
}

}  // namespace tfo
