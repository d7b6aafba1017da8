#include "dialogue/dialogue_parts.h"

#include <cstring>
#include <memory>

#include "io/output.h"

namespace tfo {
namespace {

// The bytes given to one reader at once.
struct OneBlock {
  std::string_view bytes;
  bool given = false;
};

long read_one_block(void* context, char* buffer, std::size_t capacity) {
  auto* block = static_cast<OneBlock*>(context);
  if (block->given) return 0;
  block->given = true;
  std::size_t n =
      block->bytes.size() < capacity ? block->bytes.size() : capacity;
  std::memcpy(buffer, block->bytes.data(), n);
  return static_cast<long>(n);
}

}  // namespace

long next_line_start(std::string_view bytes) {
  OneBlock block{bytes.substr(0, kInputBlockSize)};
  auto input = std::make_unique<Input>();
  input->source = InputSource{read_one_block, &block};
  auto output = std::make_unique<Output>();  // nothing is written to it
  Piece piece;
  while (read_piece(*input, *output, piece)) {
    // The block is the input's only one: where the reader stands in it is
    // where it stands in `bytes`.
    if (piece.view().back() == '\n' && !input->ended) {
      return static_cast<long>(input->start);
    }
  }
  return -1;
}

}  // namespace tfo
