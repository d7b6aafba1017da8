/*
 * Hands output buffers to a writer that the host runs and keeps enough about them to tell later
 * which one failed. The Handoff carries `give`, which passes a buffer on, and `wait`, which
 * settles what was given; both work through the HostCalls table that find_host_writer fills under
 * WASI. The first error stays in the HostWriter, and from then on `give` returns null without
 * calling the host.
 */
#include "io/host_writer.h"

#include <cstdlib>

#if defined(__wasi__)
#include <unistd.h>
#include <wasi/api.h>

#include <cerrno>
#endif

namespace tfo {
namespace {

constexpr std::size_t kRemembered = kHostWriterBuffers + 1;

// Waits for every buffer with the host and takes in a failure of its
// write, with the bytes of standard error held when that buffer was given.
void settle_given(HostWriter& writer) {
  if (!writer.unsettled) return;
  writer.unsettled = false;
  int error = writer.host.sync(writer.host.context);
  if (error == 0 || writer.error != 0) return;
  writer.error = error;
  std::uint64_t reached = writer.host.reached(writer.host.context);
  // The oldest buffer remembered that did not reach its end.
  std::size_t first =
      writer.count > kRemembered ? writer.count - kRemembered : 0;
  // With ends at 700, 1400 and 2100 and 1400 bytes reached, the third buffer is the one: an end
  // equal to `reached` was written whole. If no end lies beyond it, the newest buffer's value
  // stays.
  for (std::size_t i = first; i < writer.count; ++i) {
    const HostWriter::Given& given = writer.given[i % kRemembered];
    writer.failed_err_held = given.err_held;
    if (given.end > reached) return;
  }
}

char* give(void* context, char* data, std::size_t size, std::size_t err_held) {
  auto& writer = *static_cast<HostWriter*>(context);
  if (writer.error != 0) return nullptr;
  if (int refused = writer.host.write(writer.host.context, data, size);
      refused != 0) {
    // The host has seen an earlier buffer fail.
    settle_given(writer);
    // The refused buffer is not yet in `given`, so the search covers earlier ones only. If they
    // settle without an error, this refusal is itself the first failure.
    if (writer.error == 0) {
      writer.error = refused;
      writer.failed_err_held = err_held;
    }
    return nullptr;
  }
  writer.given_end += size;
  writer.given[writer.count % kRemembered] = {writer.given_end, err_held};
  ++writer.count;
  writer.unsettled = true;
  return data;
}

int wait(void* context, std::size_t& err_held) {
  auto& writer = *static_cast<HostWriter*>(context);
  settle_given(writer);
  err_held = writer.failed_err_held;
  return writer.error;
}

#if defined(__wasi__)
int descriptor_of(void* context) { return *static_cast<const int*>(context); }

int write_to_host(void* context, const char* data, std::size_t size) {
  ssize_t taken = ::write(descriptor_of(context), data, size);
  if (taken < 0) return errno;
  // A short write counts as failed, since the remaining bytes are not tried again.
  return static_cast<std::size_t>(taken) == size ? 0 : EIO;
}

int sync_host(void* context) {
  return ::fsync(descriptor_of(context)) == 0 ? 0 : errno;
}

std::uint64_t reached_by_host(void* context) {
  __wasi_filesize_t reached = 0;
  auto fd = static_cast<__wasi_fd_t>(descriptor_of(context));
  return __wasi_fd_tell(fd, &reached) == 0 ? reached : 0;
}
#endif

}  // namespace

bool find_host_writer(HostWriter& writer) {
#if defined(__wasi__)
  const char* named = std::getenv(kHostWriterVariable);
  if (named == nullptr || *named < '0' || *named > '9') return false;
  writer.fd = std::atoi(named);
  // The context points into `writer` itself, so it must stay at its address while these calls are
  // in use.
  writer.host =
      HostCalls{write_to_host, sync_host, reached_by_host, &writer.fd};
  return true;
#else
  static_cast<void>(writer);
  return false;
#endif
}

Handoff host_writer_handoff(HostWriter& writer) {
  return Handoff{give, wait, &writer};
}

}  // namespace tfo
