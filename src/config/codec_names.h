#ifndef TFO_CONFIG_CODEC_NAMES_H
#define TFO_CONFIG_CODEC_NAMES_H

#include <cstddef>

#include "config/codec_type.h"
#include "config/mode_set.h"
#include "io/output.h"

namespace tfo {

// The widths of the printed names below, for callers that lay them out.
inline constexpr std::size_t kTypeNameWidth = 11;
inline constexpr std::size_t kModeNameWidth = 4;
inline constexpr std::size_t kWbModeNameWidth = 5;

// The printed name of a codec type, 11 characters wide. Any other value
// writes an error line to standard error and gives "????????????".
const char* codec_type_name(Output& output, int type);

// The 4-character name of one AMR mode ("4.75" ... "12.2"). Anything but a
// one-mode set writes an error line and gives "????".
const char* codec_mode_name(Output& output, int mode);

// The 5-character name of one AMR-WB mode (" 6.60" ... "23.85").
const char* wb_codec_mode_name(Output& output, int mode);

}  // namespace tfo

#endif
