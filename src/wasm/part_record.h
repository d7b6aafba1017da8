#ifndef TFO_WASM_PART_RECORD_H
#define TFO_WASM_PART_RECORD_H

// How the run of a part of the batch's input, which the page runs beside
// the others, leaves the dialogue.

#include <cstdint>

#include "wasm/record_layout.h"

namespace tfo {

struct PartEndRecord {
  std::int32_t status;  // 0, or 1 when a stream could not be written
  std::int32_t echo;    // the echo as the part leaves it
  std::int32_t exited;  // the exit command ended the dialogue here
};

extern const RecordLayout kPartEndLayout;

}  // namespace tfo

#endif
