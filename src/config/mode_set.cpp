#include "config/mode_set.h"

#include <bit>

namespace tfo {

// A loop rather than std::popcount, which without a popcnt instruction
// would call into libgcc_s and cost the tool's start a shared library.
int count_modes(ModeSet set) {
  int count = 0;
  for (int bit = 0; bit < 8; ++bit) count += (set >> bit) & 1;
  return count;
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
