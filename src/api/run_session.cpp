#include "api/memory_sink.h"
#include "dialogue/dialogue.h"
#include "tfo/tfo.h"

namespace tfo {
Transcript run_session(std::string_view input) {
  std::string_view rest = input;
  // Default-initialised, as the writer: the block is filled before it is read.
  std::unique_ptr<Input> reader(new Input);
  reader->source = memory_input(rest);
  MemoryStreams streams;
  std::unique_ptr<Output> output = memory_output(streams);
  Transcript transcript;
  transcript.status = run_dialogue(*reader, *output);
  transcript.out = std::move(streams.out);
  transcript.err = std::move(streams.err);
  transcript.combined = std::move(streams.combined);
  return transcript;
}

}  // namespace tfo
