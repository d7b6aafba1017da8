#include "io/host_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tfo {
namespace {

// Waits for the buffer with the host and takes in a failure of its write.
void settle_given(HostWriter& writer) {
  if (!writer.given) return;
  writer.given = false;
  if (::fsync(writer.fd) != 0 && writer.error == 0) {
    writer.error = errno;
    writer.failed_err_held = writer.given_err_held;
  }
}

char* give(void* context, char* data, std::size_t size, std::size_t err_held) {
  auto& writer = *static_cast<HostWriter*>(context);
  settle_given(writer);
  if (writer.error != 0) return nullptr;
  ssize_t taken = ::write(writer.fd, data, size);
  if (taken < 0 || static_cast<std::size_t>(taken) != size) {
    writer.error = taken < 0 ? errno : EIO;
    writer.failed_err_held = err_held;
    return nullptr;
  }
  writer.given = true;
  writer.given_err_held = err_held;
  return data;
}

int wait(void* context, std::size_t& err_held) {
  auto& writer = *static_cast<HostWriter*>(context);
  settle_given(writer);
  err_held = writer.failed_err_held;
  return writer.error;
}

}  // namespace

bool find_host_writer(HostWriter& writer) {
  const char* named = std::getenv(kHostWriterVariable);
  if (named == nullptr || *named < '0' || *named > '9') return false;
  writer.fd = std::atoi(named);
  return true;
}

Handoff host_writer_handoff(HostWriter& writer) {
  return Handoff{give, wait, &writer};
}

}  // namespace tfo
