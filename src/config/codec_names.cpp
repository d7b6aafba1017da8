/*
 * Gives codec types and modes their fixed-width printed names, or a placeholder with an error
 * line.
 */
#include "config/codec_names.h"

#include <bit>

namespace tfo {
namespace {

// The bit number of a one-mode set below 1 << limit, or -1.
int single_mode_bit(int mode, int limit) {
  // Clearing the lowest set bit leaves 0 only for a single mode: 4 passes and gives bit 2, "5.90",
  // while 6 leaves 4 and fails. Zero would pass that test, hence the check before it.
  if (mode <= 0 || mode >= (1 << limit) || (mode & (mode - 1)) != 0) {
    return -1;
  }
  return std::countr_zero(static_cast<unsigned>(mode));
}

}  // namespace

PrintedName codec_type_name(int type) {
  if (type >= 0 && type < kCodecTypeCount) return {kTypeNames[type].data(), {}};
  return {"????????????", "ERROR in name of Codec Type()\n"};
}

PrintedName codec_mode_name(int mode) {
  int bit = single_mode_bit(mode, 8);
  if (bit >= 0) return {kModeNames[bit].data(), {}};
  return {"????", "ERROR in Codec Mode ()\n"};
}

PrintedName wb_codec_mode_name(int mode) {
  int bit = single_mode_bit(mode, 5);
  if (bit >= 0) return {kWbModeNames[bit].data(), {}};
  return {"????", "ERROR in WB Codec Mode ()\n"};
}

}  // namespace tfo
