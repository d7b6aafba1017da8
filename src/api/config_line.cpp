/*
 * Writes the sides of a case back as text the console can read. config_line joins the side_text of
 * both sides; side_text builds an explicit side from two mode set texts, MACS and the OM flag.
 */
#include "api/config_line.h"

namespace tfo {

char* write_mode_set_text(char* to, std::uint8_t set) {
  // Counts down from bit 7 and writes exactly eight characters with no terminator, so the caller
  // provides the room.
  for (int bit = static_cast<int>(kModeSetTextSize) - 1; bit >= 0; --bit) {
    *to++ = ((set >> bit) & 1u) != 0 ? 'x' : '-';
  }
  return to;
}

std::string mode_set_text(std::uint8_t set) {
  std::string text(kModeSetTextSize, '-');
  write_mode_set_text(text.data(), set);
  return text;
}

std::string side_text(const SideConfig& side) {
  std::string text = side.type_name;
  text += ' ';
  // A numbered side ends after its number; its sets are not written.
  if (side.given == Given::number) {
    text += std::to_string(side.number);
    return text;
  }
  text += mode_set_text(side.ACS);
  text += ' ';
  text += mode_set_text(side.SCS);
  text += ' ';
  text += std::to_string(side.MACS);
  text += side.OM ? " y" : " n";
  return text;
}

std::string config_line(const SideConfig& local, const SideConfig& distant) {
  return side_text(local) + ' ' + side_text(distant);
}

}  // namespace tfo
