#ifndef TFO_QUERY_FILE_OPERAND_H
#define TFO_QUERY_FILE_OPERAND_H

#include <cstddef>
#include <string>

#include "io/input.h"
#include "io/output.h"

namespace tfo {

// A FILE operand being read: its descriptor, and the reason of the first
// read that failed, if one did.
struct FileReader {
  int fd = -1;
  int error = 0;
};

// Opens a named file for reading, or gives -1 and errno.
int open_operand(const std::string& name);

// The source over an open operand, retrying interrupted reads; a regular
// file has every byte at hand, a pipe or a terminal may make a read wait.
InputSource operand_source(FileReader& file);

// "tfo-query: FILE: No such file or directory" on standard error.
void report_operand(Output& output, const std::string& name, int error);

}  // namespace tfo

#endif
