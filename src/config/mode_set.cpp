#include "config/mode_set.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tfo {

ModeSet parse_mode_string(std::string_view text) {
  if (text.size() != 8) return 0;
  if constexpr (std::endian::native == std::endian::little) {
    // The eight characters read as a little-endian word, the first in the
    // lowest byte. Setting the bit that tells 'X' from 'x' leaves 'x' in
    // the byte of each mode present; the high bits of those bytes, gathered
    // in reverse order, give the set, the first character its highest mode.
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
    std::uint64_t eight = 0;
    std::memcpy(&eight, text.data(), sizeof eight);
    std::uint64_t differ = (eight | 0x20 * kOnes) ^ ('x' * kOnes);
    std::uint64_t present = ~(((differ & kLowBits) + kLowBits) | differ);
    return static_cast<ModeSet>(
        ((present & ~kLowBits) >> 7) * 0x8040201008040201 >> 56);
  }
  ModeSet set = 0;
  unsigned mask = 0x80;
  for (char c : text) {
    if (c == 'x' || c == 'X') set = static_cast<ModeSet>(set | mask);
    mask >>= 1;
  }
  return set;
}

}  // namespace tfo
