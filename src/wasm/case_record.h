#ifndef TFO_WASM_CASE_RECORD_H
#define TFO_WASM_CASE_RECORD_H

// The engine's answer for one case as a record in its memory, and the
// layout the host reads it by.

#include <cstdint>
#include <vector>

#include "tfo/tfo.h"
#include "wasm/record_layout.h"

namespace tfo {

struct CaseSideRecord {
  std::int32_t type;
  Text typeName;
  std::int32_t ACS;
  std::int32_t SCS;
  std::int32_t MACS;
  std::int32_t OM;
  Text given;           // "number" or "explicit"
  std::int32_t number;  // the preferred configuration's; -1 for none
};

struct CaseRecord {
  std::int32_t accepted;
  Text output;
  Text errors;
  Text verdict;
  Text verdictName;   // the verdict's name; none for a rejected line
  Text outcome;       // the outcome's name; none for a rejected line
  std::int32_t form;  // 1, 2 or 3; -1 where the fields matched no form
  CaseSideRecord local;
  CaseSideRecord distant;
  std::int32_t iACS;
  std::int32_t oACS;
  std::int32_t cSCS;
  std::int32_t c_MACS;
  List explanation;           // of Text: the steps in words
  std::int32_t decidingStep;  // the step that chose the verdict; -1: none
  std::int32_t pieces;        // the pieces the console reads the line in
  Text note;  // what a line of several pieces means; empty for one piece
};

extern const RecordLayout kSideLayout;
extern const RecordLayout kCaseLayout;

// A case and its record, whose texts point into the case.
struct CaseAnswer {
  CaseResult result;
  std::vector<Text> steps;
  CaseRecord record;
};

// Decides `line` into `answer`, its record made to match.
void decide_into(CaseAnswer& answer, std::string_view line);

// Decides a piece as the console's reader hands it to the parser (the first
// piece of a line longer than one piece, say) into `answer`.
void decide_piece_into(CaseAnswer& answer, std::string_view piece);

}  // namespace tfo

#endif
