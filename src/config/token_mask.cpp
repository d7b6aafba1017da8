#include "config/token_mask.h"

#include <algorithm>

namespace tfo {

namespace {

constexpr bool is_odd(unsigned char byte) {
  return (byte < ' ' && byte != '\t') || byte >= 0x7F;
}

}  // namespace

bool holds_odd_bytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return is_odd(static_cast<unsigned char>(c));
  });
}

bool token_mask_by_bytes(std::string_view text, TokenMask& mask) {
  mask = {};
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte > ' ' && byte < 0x7F) {
      mask[i / 64] |= std::uint64_t{1} << (i % 64);
    } else if (is_odd(byte)) {
      return false;
    }
  }
  return true;
}

}  // namespace tfo
