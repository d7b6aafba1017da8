#include <unistd.h>

#include "dialogue/dialogue.h"
#include "io/input.h"
#include "io/output.h"

namespace {

// Static storage: the buffers are too large to want on the stack.
tfo::Input input;
tfo::Output output;
char error_buffer[tfo::kOutputBufferSize];

}  // namespace

int main() {
  input.source = tfo::fd_input_source();
  output.sink = tfo::fd_output_sink();
  // Standard error gets a buffer of its own where it goes elsewhere than
  // standard output.
  if (tfo::distinct_destinations(STDOUT_FILENO, STDERR_FILENO)) {
    tfo::hold_streams_apart(output, error_buffer, sizeof error_buffer);
  }
  return tfo::run_dialogue(input, output);
}
