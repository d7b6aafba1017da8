#ifndef TFO_DIALOGUE_DIALOGUE_PARTS_H
#define TFO_DIALOGUE_DIALOGUE_PARTS_H

// Cutting the dialogue's input into parts that run apart (run_dialogue_part):
// where a part may begin, and what a part does to the lines after it.

#include <string_view>

#include "io/input.h"
#include "io/output.h"

namespace tfo {

// Where the first line that begins inside `bytes` begins, as the reader cuts
// its pieces (every line feed ends one): the offset just after the first line
// feed of the first kInputBlockSize bytes, or -1 where they hold none.
long next_line_start(std::string_view bytes);

// What the lines of a part do to the lines after it, read as the dialogue
// reads them: a comment line before any exit command switches the echo on
// for good (`echoes`), an exit command ends the dialogue (`exits`).
struct PartCommands {
  bool echoes;
  bool exits;
};

// Reads `input` to its end (`output` only flushed, as every read does).
PartCommands scan_part_commands(Input& input, Output& output);

}  // namespace tfo

#endif
