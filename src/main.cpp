#include <unistd.h>

#include <cstddef>

#include "dialogue/dialogue.h"
#include "io/input.h"
#include "io/output.h"

namespace {

// Standard output is written in pieces of up to 1 MiB: on a file the system
// takes large writes for markedly less time per byte than 64 KiB ones.
// Pages that a run never fills are never touched.
constexpr std::size_t kToolBufferSize = std::size_t{1024} * 1024;

// Static storage: the buffers are too large to want on the stack.
tfo::Input input;
tfo::Output output;
char output_buffer[kToolBufferSize];
char error_buffer[tfo::kOutputBufferSize];

}  // namespace

int main() {
  input.source = tfo::fd_input_source();
  output.sink = tfo::fd_output_sink();
  tfo::use_buffer(output, output_buffer, sizeof output_buffer);
  // Standard error gets a buffer of its own where it goes elsewhere than
  // standard output.
  if (tfo::distinct_destinations(STDOUT_FILENO, STDERR_FILENO)) {
    tfo::hold_streams_apart(output, error_buffer, sizeof error_buffer);
  }
  return tfo::run_dialogue(input, output);
}
