/*
 * Builds the token mask one byte at a time, giving up at the first byte that is neither token nor
 * separator.
 */
#include "config/token_mask.h"

namespace tfo {

bool token_mask_by_bytes(std::string_view text, TokenMask& mask) {
  mask = {};
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte > ' ' && byte < 0x7F) {
      // Byte 70, for example, sets bit 6 of mask[1].
      mask[i / 64] |= std::uint64_t{1} << (i % 64);
    } else if (byte != ' ' && byte != '\t') {
      return false;
    }
  }
  return true;
}

}  // namespace tfo
