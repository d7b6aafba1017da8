#include "config/mode_set.h"

#include <bit>

namespace tfo {

int count_modes(ModeSet set) { return std::popcount(set); }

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
