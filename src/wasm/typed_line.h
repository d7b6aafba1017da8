#ifndef TFO_WASM_TYPED_LINE_H
#define TFO_WASM_TYPED_LINE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tfo {

// A line typed at the console's prompt as the console reads it while it does
// not echo, before any decision.
struct TypedLine {
  char command = 0;         // ';', 'h' or 'e' where its first piece gives one
  std::string reply;        // what the console writes for the command
  std::int32_t pieces = 0;  // how many pieces the console reads it in
  std::string first_piece;  // the first of them, as the parser gets it
  // The first piece's fields as texts in the order of the form they matched
  // (a number as the parser took it, within the 32-bit range); empty where
  // they matched no form.
  std::vector<std::string> fields;
};

// Reads `line`, without its line end.
TypedLine read_typed_line(std::string_view line);

}  // namespace tfo

#endif
