#include "config/mode_set.h"

#include <cstdint>
#include <cstring>

#include "io/shortcuts.h"

namespace tfo {

ModeSet parse_mode_string(std::string_view text) {
  if (text.size() != 8) return 0;
  if constexpr (kWordShortcuts) {
    // The eight characters read as a little-endian word, the first in the
    // lowest byte. Setting the bit that tells 'X' from 'x' (0x20) leaves 'x'
    // in the byte of each mode present, and the xor with eight 'x' leaves 0
    // there. A byte is 0 where neither its low seven bits plus 0x7F nor its
    // own high bit reach the high bit: `present` has the high bit of those
    // bytes. The multiplier gathers them in reverse order into the top byte,
    // the first character's in bit 7, its highest mode.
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
