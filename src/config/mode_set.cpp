#include "config/mode_set.h"

#include <bit>

namespace tfo {

// Counted in place rather than with std::popcount, which without a popcnt
// instruction would call into libgcc_s and cost the tool's start a shared
// library: the modes of each pair of bits, then of each nibble, then of both.
int count_modes(ModeSet set) {
  unsigned count = set - ((set >> 1) & 0x55u);
  count = (count & 0x33u) + ((count >> 2) & 0x33u);
  return static_cast<int>((count + (count >> 4)) & 0x0Fu);
}

ModeSet highest_mode(ModeSet set) { return std::bit_floor(set); }

ModeSet lowest_mode(ModeSet set) {
  // Two's complement keeps the lowest set bit and clears the others.
  return static_cast<ModeSet>(set & (0u - set));
}

ModeSet parse_mode_string(std::string_view text) {
  if (text.size() != 8) return 0;
  ModeSet set = 0;
  unsigned mask = 0x80;
  for (char c : text) {
    if (c == 'x' || c == 'X') set = static_cast<ModeSet>(set | mask);
    mask >>= 1;
  }
  return set;
}

}  // namespace tfo
