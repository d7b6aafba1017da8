#ifndef TFO_DIALOGUE_DIALOGUE_PARTS_H
#define TFO_DIALOGUE_DIALOGUE_PARTS_H

// Cutting the dialogue's input into parts that run apart (run_dialogue_part):
// where a part may begin.

#include <string_view>

#include "io/input.h"

namespace tfo {

// Where the first line that begins inside `bytes` begins, as the reader cuts
// its pieces (every line feed ends one): the offset just after the first line
// feed of the first kInputBlockSize bytes, or -1 where they hold none.
long next_line_start(std::string_view bytes);

}  // namespace tfo

#endif
