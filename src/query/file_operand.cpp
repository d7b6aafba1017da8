#include "query/file_operand.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tfo {
namespace {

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

bool regular_file_ready(void*) { return true; }

bool pipe_ready(void* context) {
  pollfd entry{static_cast<FileReader*>(context)->fd, POLLIN, 0};
  return ::poll(&entry, 1, 0) > 0;
}

}  // namespace

// The WebAssembly builds run without a directory opened to them, so that no
// name can be opened there; asking would make the module look for such
// directories when it starts, which the page's engine does not offer.
int open_operand(const std::string& name) {
#if defined(__wasi__)
  (void)name;
  errno = ENOTSUP;
  return -1;
#else
  return ::open(name.c_str(), O_RDONLY);
#endif
}

InputSource operand_source(FileReader& file) {
  struct stat status {};
  bool regular = ::fstat(file.fd, &status) == 0 && S_ISREG(status.st_mode);
  return InputSource{read_file, &file,
                     regular ? regular_file_ready : pipe_ready};
}

void report_operand(Output& output, const std::string& name, int error) {
  write_err(output, "tfo-query: " + name + ": " + std::strerror(error) + "\n");
}

}  // namespace tfo
