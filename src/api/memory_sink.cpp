#include "api/memory_sink.h"

namespace tfo {
namespace {

int append_to_streams(void* context, Stream stream, const char* data,
                      std::size_t size) {
  auto* streams = static_cast<MemoryStreams*>(context);
  (stream == Stream::out ? streams->out : streams->err).append(data, size);
  streams->combined.append(data, size);
  return 0;
}

}  // namespace

std::unique_ptr<Output> memory_output(MemoryStreams& streams) {
  // Default-initialised: the 64 KiB buffer is written before it is read, so
  // it is not zeroed first.
  std::unique_ptr<Output> output(new Output);
  output->sink = OutputSink{append_to_streams, &streams};
  return output;
}

}  // namespace tfo
