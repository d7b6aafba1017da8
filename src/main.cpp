#include "dialogue/dialogue.h"
#if TFO_WRITER_THREAD
#include "dialogue/dialogue_lanes.h"
#endif
#include "io/standard_streams.h"

namespace {

// Static storage: the reader's block is large.
tfo::Input input;
tfo::Output output;

}  // namespace

int main() {
  tfo::open_standard_streams(input, output);
  int status = 0;
#if TFO_WRITER_THREAD
  // A long file is decided on several threads where they pay.
  if (!tfo::run_console_in_lanes(input, status)) {
    status = tfo::run_dialogue(input, output);
  }
#else
  status = tfo::run_dialogue(input, output);
#endif
  tfo::close_standard_streams();
  return status;
}
