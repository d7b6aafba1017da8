#ifndef TFO_QUERY_JSON_FILES_H
#define TFO_QUERY_JSON_FILES_H

#include <span>
#include <string>

#include "io/input.h"
#include "io/output.h"
#include "query/json_lines.h"

namespace tfo {

// tfo-query json over its FILE operands in turn, each read as the console
// reads its standard input and its objects numbered from line 1; "-" is
// `standard_input`, and no operand at all means standard input alone. A
// file that cannot be opened or read is named on standard error with the
// system's reason ("tfo-query: FILE: No such file or directory"), and the
// others are read all the same. Returns 0, or 1 where a file failed.
int write_json_files(std::span<const std::string> files, Input& standard_input,
                     Output& output, const JsonLinesOptions& options);

}  // namespace tfo

#endif
