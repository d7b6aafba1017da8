#include "config/mode_set.h"

namespace tfo {

int count_modes(ModeSet set) {
  int count = 0;
  for (int bit = 0; bit < 8; ++bit) count += (set >> bit) & 1;
  return count;
}

ModeSet highest_mode(ModeSet set) {
  for (int bit = 7; bit >= 0; --bit) {
    if ((set & (1u << bit)) != 0) return static_cast<ModeSet>(1u << bit);
  }
  return 0;
}

ModeSet lowest_mode(ModeSet set) {
  for (int bit = 0; bit < 8; ++bit) {
    if ((set & (1u << bit)) != 0) return static_cast<ModeSet>(1u << bit);
  }
  return 0;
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
