#ifndef TFO_WASM_PART_RECORD_H
#define TFO_WASM_PART_RECORD_H

// A part of the batch's input as the page runs it beside the others: what
// its lines do to the parts after it, and how its run leaves the dialogue.

#include <cstdint>

#include "wasm/record_layout.h"

namespace tfo {

struct PartCommandsRecord {
  std::int32_t echoes;  // a comment line switches the echo on for good
  std::int32_t exits;   // an exit command ends the dialogue in this part
};

struct PartEndRecord {
  std::int32_t status;  // 0, or 1 when a stream could not be written
  std::int32_t echo;    // the echo as the part leaves it
  std::int32_t exited;  // the exit command ended the dialogue here
};

extern const RecordLayout kPartCommandsLayout;
extern const RecordLayout kPartEndLayout;

}  // namespace tfo

#endif
