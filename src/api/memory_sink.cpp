/*
 * Lets a writer or reader work on memory through callbacks that receive their target as an untyped
 * context pointer. Only that pointer is held, so the MemoryStreams or string_view passed in must
 * outlive the Output or InputSource built on it.
 */
#include "api/memory_sink.h"

#include <algorithm>
#include <cstring>

namespace tfo {
namespace {

int append_to_streams(void* context, Stream stream, const char* data,
                      std::size_t size) {
  auto* streams = static_cast<MemoryStreams*>(context);
  (stream == Stream::out ? streams->out : streams->err).append(data, size);
  // The order of calls alone sets how the two streams interleave here.
  streams->combined.append(data, size);
  return 0;
}

int discard(void* /*context*/, Stream /*stream*/, const char* /*data*/,
            std::size_t /*size*/) {
  return 0;
}

long read_rest(void* context, char* buffer, std::size_t capacity) {
  auto* rest = static_cast<std::string_view*>(context);
  // With 10 bytes left and a capacity of 4, successive calls return 4, 4, 2 and then 0.
  std::size_t n = std::min(capacity, rest->size());
  std::memcpy(buffer, rest->data(), n);
  rest->remove_prefix(n);
  return static_cast<long>(n);
}

}  // namespace

std::unique_ptr<Output> memory_output(MemoryStreams& streams) {
  // Default-initialised: the 64 KiB buffer is written before it is read, so
  // it is not zeroed first.
  std::unique_ptr<Output> output(new Output);
  set_sink(*output, OutputSink{append_to_streams, &streams});
  return output;
}

std::unique_ptr<Output> discarding_output() {
  std::unique_ptr<Output> output(new Output);
  set_sink(*output, OutputSink{discard, nullptr});
  return output;
}

InputSource memory_input(std::string_view& rest) {
  return InputSource{read_rest, &rest};
}

}  // namespace tfo
