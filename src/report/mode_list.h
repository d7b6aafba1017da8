#ifndef TFO_REPORT_MODE_LIST_H
#define TFO_REPORT_MODE_LIST_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/codec_names.h"
#include "config/mode_set.h"
#include "report/words_cursor.h"

namespace tfo {

// The name of a one-mode set, unpadded: "4.75", "6.60" for AMR-WB; "none"
// for any other set, and for the modes that AMR-WB lacks.
constexpr std::string_view mode_name(ModeSet mode, bool wideband) {
  for (std::size_t bit = 0; bit < 8; ++bit) {
    if (mode != (1u << bit)) continue;
    if (!wideband) return kModeNames.at(bit);
    if (bit < kWbModeNames.size()) return without_padding(kWbModeNames.at(bit));
  }
  return "none";
}

// Writes the modes of a set, highest first, `between` between them, mode
// by mode: "12.2 7.95 4.75"; "none" for the empty set.
void put_mode_list_by_modes(WordsCursor& line, ModeSet set, bool wideband,
                            std::string_view between);
void append_mode_list_by_modes(std::string& line, ModeSet set, bool wideband,
                               std::string_view between);

// The same with blanks between the modes, from a table of every set's text
// made when compiling.
std::string_view mode_list_text(ModeSet set, bool wideband);
void append_mode_list(std::string& line, ModeSet set, bool wideband);

// The modes of a set, highest first, separated by blanks: "12.2 7.95 4.75"
// for AMR, "23.85 12.65 8.85 6.60" for AMR-WB; "none" for the empty set.
std::string mode_list(ModeSet set, bool wideband);

}  // namespace tfo

#endif
