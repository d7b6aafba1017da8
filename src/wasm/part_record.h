#ifndef TFO_WASM_PART_RECORD_H
#define TFO_WASM_PART_RECORD_H

// How the run of a part of the batch's input, which the page runs beside
// the others (or of the whole input, its only part), leaves the dialogue,
// and where its reader stood then.

#include <cstdint>

#include "wasm/record_layout.h"

namespace tfo {

struct PartEndRecord {
  std::int32_t status;         // 0, or 1 when a stream could not be written
  std::int32_t echo;           // the echo as the part leaves it
  std::int32_t exited;         // the exit command ended the dialogue here
  std::uint64_t lines;         // lines begun: where it ended, the exit's line
  std::uint64_t unread_lines;  // lines after it, never read
  std::uint64_t unread_bytes;  // and their bytes
};

extern const RecordLayout kPartEndLayout;

}  // namespace tfo

#endif
