#include <algorithm>
#include <cstring>

#include "api/memory_sink.h"
#include "dialogue/dialogue.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

struct MemoryInput {
  std::string_view rest;
};

long read_memory(void* context, char* buffer, std::size_t capacity) {
  auto* input = static_cast<MemoryInput*>(context);
  std::size_t n = std::min(capacity, input->rest.size());
  std::memcpy(buffer, input->rest.data(), n);
  input->rest.remove_prefix(n);
  return static_cast<long>(n);
}

}  // namespace

Transcript run_session(std::string_view input) {
  MemoryInput source{input};
  // Default-initialised, as the writer: the block is filled before it is read.
  std::unique_ptr<Input> reader(new Input);
  reader->source = InputSource{read_memory, &source};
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
