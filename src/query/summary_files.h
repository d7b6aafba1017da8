#ifndef TFO_QUERY_SUMMARY_FILES_H
#define TFO_QUERY_SUMMARY_FILES_H

#include <span>
#include <string>

#include "io/input.h"
#include "io/output.h"

namespace tfo {

// tfo-query summary over its FILE operands, each read as the console reads
// its standard input, a dialogue of its own with lines numbered from 1; "-"
// is `standard_input`, and no operand at all means standard input alone. A
// file that cannot be opened or read is named on standard error with the
// system's reason, and the others are read all the same. Then the summary
// goes to standard output: the report as text, or with `json` one object
// and a newline. Returns 0, or 1 where a file failed.
int write_summary_files(std::span<const std::string> files,
                        Input& standard_input, Output& output, bool json);

}  // namespace tfo

#endif
