#ifndef TFO_QUERY_JSON_LINES_H
#define TFO_QUERY_JSON_LINES_H

#include <cstddef>

#include "io/input.h"
#include "io/output.h"

namespace tfo {

struct JsonLinesOptions {
  bool suggestions = false;  // each object with its suggestions
  std::size_t limit = 0;     // at most this many of them
  // The most lanes that put the objects together beside the tool's thread
  // (-1: as the processors allow; 0: none, the tool's thread alone).
  int batch_lanes = -1;
  // The memo's budget for tails, in bytes (0: its own, CaseMemo::kBudget).
  std::size_t memo_budget = 0;
};

// Reads `input` as the console does, in the same pieces, and writes one
// JSON object (case_json) and a newline to standard output for each
// configuration line: comment lines and the help command give nothing, the
// exit command ends the reading. Where the memory for the run is refused,
// the objects written whole so far go out and the process ends with a
// message on standard error and status 1. After a failed write of standard
// output nothing more is read.
void write_json_lines(Input& input, Output& output,
                      const JsonLinesOptions& options);

}  // namespace tfo

#endif
