#ifndef TFO_WASM_LINE_RECORD_H
#define TFO_WASM_LINE_RECORD_H

// What the console makes of one line typed at its prompt, before any
// decision: a command, or a configuration line read in one piece or more.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wasm/record_layout.h"

namespace tfo {

struct LineRecord {
  Text command;  // "comment", "help" or "exit"; none for a configuration line
  Text reply;    // what the console writes for the command at its prompt
  std::int32_t pieces;  // how many pieces the console reads the line in
  Text firstPiece;      // the first of them as the parser gets it
  List fields;  // of Text: the first piece's fields in the order of its form
                // (a number as the parser took it); empty where none matched
};

extern const RecordLayout kLineLayout;

// The texts of a line's record, which its record points into.
struct LineAnswer {
  std::string reply;
  std::string first_piece;
  std::vector<std::string> fields;
  std::vector<Text> field_texts;
  LineRecord record;
};

// Reads `line` (without its line end) as the console reads a line typed at
// its prompt while it does not echo: its pieces, and the command its first
// piece gives.
void read_into(LineAnswer& answer, std::string_view line);

}  // namespace tfo

#endif
