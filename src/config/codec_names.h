#ifndef TFO_CONFIG_CODEC_NAMES_H
#define TFO_CONFIG_CODEC_NAMES_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "config/codec_type.h"
#include "config/mode_set.h"

namespace tfo {

// The widths of the printed names below, for callers that lay them out.
inline constexpr std::size_t kTypeNameWidth = 11;
inline constexpr std::size_t kModeNameWidth = 4;
inline constexpr std::size_t kWbModeNameWidth = 5;

// The printed names: of the codec types by number, 11 characters wide; of
// the AMR modes by mode bit, 4 wide ("4.75" ... "12.2"); of the AMR-WB modes
// by mode bit, 5 wide (" 6.60" ... "23.85").
inline constexpr std::array<std::string_view, kCodecTypeCount> kTypeNames = {
    "HR_AMR     ", "FR_AMR     ", "UMTS_AMR   ", "UMTS_AMR_2 ",
    "OHR_AMR    ", "FR_AMR-WB  ", "OHR_AMR-WB ", "OFR_AMR-WB ",
    "UMTS_AMR-WB", "GSM_EFR    ", "GSM_FR     ", "GSM_HR     ",
};
inline constexpr std::array<std::string_view, 8> kModeNames = {
    "4.75", "5.15", "5.90", "6.70", "7.40", "7.95", "10.2", "12.2"};
inline constexpr std::array<std::string_view, 5> kWbModeNames = {
    " 6.60", " 8.85", "12.65", "15.85", "23.85"};

// Every name of a table has the table's width, which the report's blocks
// and rows take as known when compiling.
template <std::size_t Count>
constexpr bool all_of_width(const std::array<std::string_view, Count>& names,
                            std::size_t width) {
  // std::ranges::all_of is missing from the WebAssembly build's libc++.
  return std::all_of(
      names.begin(), names.end(),
      [width](std::string_view name) { return name.size() == width; });
}
static_assert(all_of_width(kTypeNames, kTypeNameWidth),
              "every codec type has a printed name, 11 characters wide");
static_assert(all_of_width(kModeNames, kModeNameWidth));
static_assert(all_of_width(kWbModeNames, kWbModeNameWidth));

// A printed name without the blanks that pad it to its table's width:
// "FR_AMR", "6.60".
constexpr std::string_view without_padding(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// A printed name, and the error line (for standard error) of a value that
// has none; `error` is empty where the value has its name.
struct PrintedName {
  const char* text;
  std::string_view error;
};

// The printed name of a codec type, 11 characters wide. Any other value
// gives "????????????" and an error line.
PrintedName codec_type_name(int type);

// The 4-character name of one AMR mode ("4.75" ... "12.2"). Anything but a
// one-mode set gives "????" and an error line.
PrintedName codec_mode_name(int mode);

// The 5-character name of one AMR-WB mode (" 6.60" ... "23.85").
PrintedName wb_codec_mode_name(int mode);

}  // namespace tfo

#endif
