#include "query/json_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tfo {
namespace {

// A file operand being read: its descriptor, and the reason of the first
// read that failed, if one did.
struct FileReader {
  int fd = -1;
  int error = 0;
};

long read_file(void* context, char* buffer, std::size_t capacity) {
  auto& file = *static_cast<FileReader*>(context);
  for (;;) {
    ssize_t got = ::read(file.fd, buffer, capacity);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    file.error = errno;
    return -1;
  }
}

// A regular file has every byte at hand; a pipe or a terminal named as a
// file may make the read wait.
bool regular_file_ready(void*) { return true; }

bool pipe_ready(void* context) {
  pollfd entry{static_cast<FileReader*>(context)->fd, POLLIN, 0};
  return ::poll(&entry, 1, 0) > 0;
}

void report(Output& output, const std::string& file, int error) {
  write_err(output, "tfo-query: " + file + ": " + std::strerror(error) + "\n");
}

// Opens a named file for reading, or gives -1 and errno. The WebAssembly
// builds run without a directory opened to them, so that no name can be
// opened there; asking would make the module look for such directories
// when it starts, which the page's engine does not offer.
int open_file(const std::string& name) {
#if defined(__wasi__)
  (void)name;
  errno = ENOTSUP;
  return -1;
#else
  return ::open(name.c_str(), O_RDONLY);
#endif
}

// Reads one named file; false where it could not be opened or read.
bool write_json_file(const std::string& name, Output& output,
                     const JsonLinesOptions& options) {
  FileReader file;
  file.fd = open_file(name);
  if (file.fd < 0) {
    report(output, name, errno);
    return false;
  }
  struct stat status {};
  bool regular = ::fstat(file.fd, &status) == 0 && S_ISREG(status.st_mode);
  // The reader's block is large: on the heap.
  auto input = std::make_unique<Input>();
  input->source =
      InputSource{read_file, &file, regular ? regular_file_ready : pipe_ready};
  write_json_lines(*input, output, options);
  ::close(file.fd);
  if (file.error != 0) {
    report(output, name, file.error);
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
