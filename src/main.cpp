#include "dialogue/dialogue.h"
#include "io/standard_streams.h"

int main() {
  tfo::StandardStreams streams = tfo::open_standard_streams();
  int status = tfo::run_dialogue(streams.input, streams.output);
  tfo::close_standard_streams();
  return status;
}
