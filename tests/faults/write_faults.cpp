// Preloaded into the tool (LD_PRELOAD) to make its writes to standard
// output and standard error misbehave as a real system may, under the
// control of environment variables:
//
//   TFO_FAULT_WRITE_CHUNK=N  each write delivers at most N bytes
//   TFO_FAULT_WRITE_EINTR=1  every other write is interrupted before it
//                            delivers anything (EINTR)
//   TFO_FAULT_WRITE_FAIL=K   the K-th write to standard output fails with
//                            EIO; any further write to it aborts the process,
//                            since the tool must stop at its first failed
//                            write
//
// Writes to other descriptors pass through untouched.

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

long setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atol(value) : 0;
}

long calls = 0;
long stdout_calls = 0;
bool stdout_failed = false;

}  // namespace

extern "C" ssize_t write(int fd, const void* data, std::size_t size) {
  if (fd != STDOUT_FILENO && fd != STDERR_FILENO) {
    return syscall(SYS_write, fd, data, size);
  }
  if (fd == STDOUT_FILENO) {
    if (stdout_failed) std::abort();
    ++stdout_calls;
    if (stdout_calls == setting("TFO_FAULT_WRITE_FAIL")) {
      stdout_failed = true;
      errno = EIO;
      return -1;
    }
  }
  ++calls;
  if (setting("TFO_FAULT_WRITE_EINTR") != 0 && calls % 2 == 1) {
    errno = EINTR;
    return -1;
  }
  long chunk = setting("TFO_FAULT_WRITE_CHUNK");
  if (chunk > 0 && size > static_cast<std::size_t>(chunk)) {
    size = static_cast<std::size_t>(chunk);
  }
  return syscall(SYS_write, fd, data, size);
}
