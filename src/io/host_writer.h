#ifndef TFO_IO_HOST_WRITER_H
#define TFO_IO_HOST_WRITER_H

#include <cstddef>

#include "io/output.h"

namespace tfo {

// The WebAssembly tool's writer thread, which its host runs: node's
// launcher (tfo-wasm) writes standard output on a worker of its own while
// the tool goes on deciding. The launcher names a descriptor for it in the
// environment variable kHostWriterVariable: a write to that descriptor
// takes a copy of every byte and returns at once (or fails at once, having
// written nothing), and a sync of it waits until every byte given is
// written to standard output and returns the errno value of a write that
// failed there. A host that names none writes every buffer when it is
// given, as the writer alone does.
//
// One buffer at a time is with the host: the next one is given once the
// last is written, so a failure is told with the bytes of standard error
// that were held when its own buffer was given.
struct HostWriter {
  int fd = -1;
  bool given = false;  // a buffer is with the host, not yet known written
  std::size_t given_err_held = 0;
  int error = 0;  // of the first write that failed
  std::size_t failed_err_held = 0;
};

inline constexpr const char* kHostWriterVariable = "TFO_HOST_WRITER_FD";

// Whether the host offers a writer; `writer` then writes to the descriptor
// it named.
bool find_host_writer(HostWriter& writer);

// The handoff onto `writer`; every buffer given is the one to fill next,
// since the host has its own copy.
Handoff host_writer_handoff(HostWriter& writer);

}  // namespace tfo

#endif
