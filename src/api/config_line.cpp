#include "api/config_line.h"

namespace tfo {

std::string mode_set_text(std::uint8_t set) {
  std::string text(8, '-');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((set >> (7 - i) & 1) != 0) text[i] = 'x';
  }
  return text;
}

std::string side_text(const SideConfig& side) {
  std::string text = side.type_name;
  text += ' ';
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
