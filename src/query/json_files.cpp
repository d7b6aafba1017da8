#include "query/json_files.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "query/file_operand.h"

namespace tfo {
namespace {

// Reads one named file; false where it could not be opened or read.
bool write_json_file(const std::string& name, Output& output,
                     const JsonLinesOptions& options) {
  FileReader file;
  file.fd = open_operand(name);
  if (file.fd < 0) {
    report_operand(output, name, errno);
    return false;
  }
  // The reader's block is large: on the heap.
  auto input = std::make_unique<Input>();
  input->source = operand_source(file);
  write_json_lines(*input, output, options);
  ::close(file.fd);
  if (file.error != 0) {
    report_operand(output, name, file.error);
    return false;
  }
  return true;
}

}  // namespace

int write_json_files(std::span<const std::string> files, Input& standard_input,
                     Output& output, const JsonLinesOptions& options) {
  if (files.empty()) {
    write_json_lines(standard_input, output, options);
    return 0;
  }
  int status = 0;
  for (const std::string& file : files) {
    // After a failed write nothing more is read.
    if (out_error(output) != 0) break;
    if (file == "-") {
      write_json_lines(standard_input, output, options);
    } else if (!write_json_file(file, output, options)) {
      status = 1;
    }
  }
  return status;
}

}  // namespace tfo
