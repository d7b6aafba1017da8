#ifndef TFO_API_CONFIG_LINE_H
#define TFO_API_CONFIG_LINE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "tfo/tfo.h"

namespace tfo {

// The 8-character text of a mode set as the console reads it, highest mode
// first: 'x' for a mode present, '-' for one absent. AMR-WB sets use the
// same bits, so their five modes are the last five characters.
inline constexpr std::size_t kModeSetTextSize = 8;
// Writes it at `to` and returns where it ends.
char* write_mode_set_text(char* to, std::uint8_t set);
std::string mode_set_text(std::uint8_t set);

// One side as the console takes it: "FR_AMR 3" for a side given by number,
// "FR_AMR ---x-x-x xxxxxxxx 3 n" for an explicit one.
std::string side_text(const SideConfig& side);

// The configuration line of both sides, local first, one blank between
// fields.
std::string config_line(const SideConfig& local, const SideConfig& distant);

}  // namespace tfo

#endif
