#ifndef TFO_CONFIG_MODE_SET_H
#define TFO_CONFIG_MODE_SET_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tfo {

// A set of codec modes, bit 7 the highest. For the AMR types bit 0 is 4.75
// and bit 7 is 12.2 kbit/s; for the AMR-WB types bit 0 is 6.60 and bit 4 is
// 23.85 kbit/s. A single mode travels as a one-bit set; 0 is the empty set.
using ModeSet = std::uint8_t;

// AMR modes by their rate in kbit/s.
inline constexpr ModeSet kMode4_75 = 0x01;
inline constexpr ModeSet kMode5_15 = 0x02;
inline constexpr ModeSet kMode5_90 = 0x04;
inline constexpr ModeSet kMode6_70 = 0x08;
inline constexpr ModeSet kMode7_40 = 0x10;
inline constexpr ModeSet kMode7_95 = 0x20;
inline constexpr ModeSet kMode10_2 = 0x40;
inline constexpr ModeSet kMode12_2 = 0x80;

// Number of modes in each set, 0 to 8, counted when compiling: a lookup
// needs neither a popcnt instruction nor libgcc's popcount, which would
// cost the tool's start a shared library.
inline constexpr std::array<std::uint8_t, 256> kModeCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (std::size_t set = 1; set < counts.size(); ++set) {
    counts.at(set) = static_cast<std::uint8_t>(counts.at(set / 2) + set % 2);
  }
  return counts;
}();

// Number of modes in the set, 0 to 8.
constexpr int count_modes(ModeSet set) { return kModeCounts[set]; }

// The highest mode of each set as a one-mode set, 0 for the empty set, found
// when compiling: a lookup needs no test for the empty set, whose branch
// the machine could not foresee on mixed sets.
inline constexpr std::array<ModeSet, 256> kHighestModes = [] {
  std::array<ModeSet, 256> highest{};
  for (std::size_t set = 1; set < highest.size(); ++set) {
    std::size_t mode = 1;
    while (2 * mode <= set) mode *= 2;
    highest.at(set) = static_cast<ModeSet>(mode);
  }
  return highest;
}();

// The highest (lowest) mode of the set as a one-mode set; 0 for the empty set.
constexpr ModeSet highest_mode(ModeSet set) { return kHighestModes[set]; }
constexpr ModeSet lowest_mode(ModeSet set) {
  // Two's complement keeps the lowest set bit and clears the others.
  return static_cast<ModeSet>(set & (0u - set));
}

// Reads the 8-character form of an AMR set, highest mode first: 'x' or 'X'
// marks a mode present, any other character marks it absent. A text of any
// other length gives the empty set.
ModeSet parse_mode_string(std::string_view text);

// A lies in B when A ∩ B = A.
constexpr bool is_subset(ModeSet a, ModeSet b) { return (a & b) == a; }

}  // namespace tfo

#endif
