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

// Finishes the piece begun in an earlier part byte by byte: it takes at
// most a piece's bytes of the `n` at `data`. Returns how many it took, and
// in `more` whether the handler goes on.
std::size_t finish_carry(PieceCutter& cutter, const char* data, std::size_t n,
                         PieceHandler handler, bool& more) {
  std::size_t at = 0;
  while (cutter.size > 0 && at < n) {
    ByteEnds ends = add_byte(cutter, data[at]);
    if (ends != ByteEnds::piece_before) ++at;
    if (ends != ByteEnds::nothing && !hand_on_carry(cutter, handler)) {
      more = false;
      return at;
    }
  }
  return at;
}

// Hands on the piece that begins at `from`, of the `available` bytes there,
// where it lies (through `carry` where its carriage return is dropped), or
// keeps it in `carry` where it goes on in the next part. Returns how many
// bytes it took, and in `more` whether the handler goes on.
std::size_t take_in_place(PieceCutter& cutter, const char* from,
                          std::size_t available, PieceHandler handler,
                          bool& more) {
  std::size_t window = available < kMaxPieceSize ? available : kMaxPieceSize;
  if (const char* line_feed = find_line_feed(from, window)) {
    std::size_t taken = static_cast<std::size_t>(line_feed - from) + 1;
    if (taken > 1 && from[taken - 2] == '\r') {
      std::memcpy(cutter.carry, from, taken - 2);
      cutter.carry[taken - 2] = '\n';
      cutter.size = taken - 1;
      more = hand_on_carry(cutter, handler);
    } else {
      more = handler.call(handler.context, {from, taken});
    }
    return taken;
  }
  // Fewer bytes than a piece without a line feed, or a full piece that
  // ends in a carriage return with nothing after it yet: the piece goes on
  // in the next part.
  const bool ends_in_return =
      window == kMaxPieceSize && from[kMaxPieceSize - 1] == '\r';
  if (window < kMaxPieceSize ||
      (ends_in_return && available == kMaxPieceSize)) {
    std::memcpy(cutter.carry, from, available);
    cutter.size = available;
    return available;
  }
  if (ends_in_return && from[kMaxPieceSize] == '\n') {
    std::memcpy(cutter.carry, from, kMaxPieceSize - 1);
    cutter.carry[kMaxPieceSize - 1] = '\n';
    cutter.size = kMaxPieceSize;
    more = hand_on_carry(cutter, handler);
    return kMaxPieceSize + 1;
  }
  more = handler.call(handler.context, {from, kMaxPieceSize});
  return kMaxPieceSize;
}

}  // namespace

std::size_t cut_pieces(PieceCutter& cutter, std::string_view bytes,
                       PieceHandler handler) {
  bool more = true;
  std::size_t at =
      finish_carry(cutter, bytes.data(), bytes.size(), handler, more);
  while (more && at < bytes.size()) {
    at += take_in_place(cutter, bytes.data() + at, bytes.size() - at, handler,
                        more);
  }
  return at;
}

void cut_last_piece(PieceCutter& cutter, PieceHandler handler) {
  if (cutter.size > 0) hand_on_carry(cutter, handler);
}

}  // namespace tfo
