#include "config/codec_names.h"

#include <bit>

namespace tfo {
namespace {

constexpr const char* kTypeNames[kCodecTypeCount] = {
    "HR_AMR     ", "FR_AMR     ", "UMTS_AMR   ", "UMTS_AMR_2 ",
    "OHR_AMR    ", "FR_AMR-WB  ", "OHR_AMR-WB ", "OFR_AMR-WB ",
    "UMTS_AMR-WB", "GSM_EFR    ", "GSM_FR     ", "GSM_HR     ",
};

constexpr const char* kModeNames[8] = {"4.75", "5.15", "5.90", "6.70",
                                       "7.40", "7.95", "10.2", "12.2"};

constexpr const char* kWbModeNames[5] = {" 6.60", " 8.85", "12.65", "15.85",
                                         "23.85"};

// The bit number of a one-mode set below 1 << limit, or -1.
int single_mode_bit(int mode, int limit) {
  if (mode <= 0 || mode >= (1 << limit) || (mode & (mode - 1)) != 0) {
    return -1;
  }
  return std::countr_zero(static_cast<unsigned>(mode));
}

}  // namespace

const char* codec_type_name(Output& output, int type) {
  if (type >= 0 && type < kCodecTypeCount) return kTypeNames[type];
  write_err(output, "ERROR in name of Codec Type()\n");
  return "????????????";
}

const char* codec_mode_name(Output& output, int mode) {
  int bit = single_mode_bit(mode, 8);
  if (bit >= 0) return kModeNames[bit];
  write_err(output, "ERROR in Codec Mode ()\n");
  return "????";
}

const char* wb_codec_mode_name(Output& output, int mode) {
  int bit = single_mode_bit(mode, 5);
  if (bit >= 0) return kWbModeNames[bit];
  write_err(output, "ERROR in WB Codec Mode ()\n");
  return "????";
}

}  // namespace tfo
