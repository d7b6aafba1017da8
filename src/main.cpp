#include "dialogue/dialogue.h"
#include "io/standard_streams.h"

namespace {

// Static storage: the reader's block is large.
tfo::Input input;
tfo::Output output;

}  // namespace

int main() {
  tfo::open_standard_streams(input, output);
  int status = tfo::run_dialogue(input, output);
  tfo::close_standard_streams();
  return status;
}
