#ifndef TFO_IO_HOST_WRITER_H
#define TFO_IO_HOST_WRITER_H

#include <cstddef>
#include <cstdint>

#include "io/output.h"

namespace tfo {

// The WebAssembly tool's writer thread, which its host runs: node's
// launcher (tfo-wasm) writes standard output on a worker of its own while
// the tool goes on deciding. The launcher names a descriptor for it in the
// environment variable kHostWriterVariable, on which
//   - a write takes a copy of every byte and returns at once, or waits while
//     the host holds kHostWriterBuffers buffers not yet written; it fails
//     at once, taking nothing, once a write to standard output has failed;
//   - a sync waits until every byte given is written to standard output and
//     returns the errno value of a write that failed there;
//   - the position is the number of bytes that reached standard output.
// A host that names none writes every buffer when it is given, as the
// writer alone does. A failure is told with the bytes of standard error
// that were held when the buffer that failed was given, which the position
// finds among the last buffers given.
inline constexpr std::size_t kHostWriterBuffers = 4;
inline constexpr const char* kHostWriterVariable = "TFO_HOST_WRITER_FD";

// The host's side, as above.
struct HostCalls {
  // Takes a copy of the `size` bytes: 0, or the errno value of a refusal.
  int (*write)(void* context, const char* data, std::size_t size);
  // Waits until every byte given is written: 0, or the errno value of the
  // write that failed.
  int (*sync)(void* context);
  // How many of the bytes given reached standard output.
  std::uint64_t (*reached)(void* context);
  void* context;
};

struct HostWriter {
  HostCalls host{};
  int fd = -1;  // the descriptor the launcher named
  // The last buffers given, by where each ends in standard output, with the
  // bytes held for standard error when it was given: more than the host
  // holds, so that the one that failed is among them.
  struct Given {
    std::uint64_t end;
    std::size_t err_held;
  };
  Given given[kHostWriterBuffers + 1] = {};
  std::size_t count = 0;        // buffers given in all
  std::uint64_t given_end = 0;  // bytes given in all
  bool unsettled = false;       // given since the last wait
  int error = 0;                // of the first write that failed
  std::size_t failed_err_held = 0;
};

// Whether the host offers a writer (only a WebAssembly build's can); `writer`
// then writes to the descriptor it named.
bool find_host_writer(HostWriter& writer);

// The handoff onto `writer`; every buffer given is the one to fill next,
// since the host has its own copy.
Handoff host_writer_handoff(HostWriter& writer);

}  // namespace tfo

#endif
