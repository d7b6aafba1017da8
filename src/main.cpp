#include "dialogue/dialogue.h"
#include "io/input.h"
#include "io/output.h"

namespace {

// Static storage: the two block buffers are too large to want on the stack.
tfo::Input input;
tfo::Output output;

}  // namespace

int main() {
  input.source = tfo::fd_input_source();
  output.sink = tfo::fd_output_sink();
  return tfo::run_dialogue(input, output);
}
