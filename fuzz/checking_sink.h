#ifndef TFO_FUZZ_CHECKING_SINK_H
#define TFO_FUZZ_CHECKING_SINK_H

// The output sink of the fuzz targets. It keeps no bytes, only a hash of
// each stream and of both in their order, and it stops the run at once
// (abort, which libFuzzer reports as a crash) when standard error receives a
// line that is not an input error message. Internal consistency messages
// must never appear for any input; two of them end the process right after
// their message is flushed, so the check has to happen here.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "io/output.h"

namespace tfo::fuzz {

inline constexpr std::string_view kInputErrorStart = "\a\aERROR";

struct StreamHashes {
  std::uint64_t out = 14695981039346656037u;
  std::uint64_t err = 14695981039346656037u;
  std::uint64_t both = 14695981039346656037u;
  std::size_t err_lines = 0;   // complete lines on standard error
  std::size_t err_column = 0;  // bytes of the unfinished one
};

inline void mix(std::uint64_t& hash, unsigned value) {
  hash = (hash ^ value) * 1099511628211u;
}

inline int checking_write(void* context, Stream stream, const char* data,
                          std::size_t size) {
  auto* hashes = static_cast<StreamHashes*>(context);
  for (std::size_t i = 0; i < size; ++i) {
    auto byte = static_cast<unsigned char>(data[i]);
    mix(hashes->both, byte | (stream == Stream::err ? 0x100u : 0u));
    if (stream == Stream::out) {
      mix(hashes->out, byte);
      continue;
    }
    mix(hashes->err, byte);
    if (hashes->err_column < kInputErrorStart.size() &&
        data[i] != kInputErrorStart[hashes->err_column]) {
      std::abort();  // not an input error message
    }
    if (data[i] == '\n') {
      ++hashes->err_lines;
      hashes->err_column = 0;
    } else {
      ++hashes->err_column;
    }
  }
  return 0;
}

inline bool operator==(const StreamHashes& a, const StreamHashes& b) {
  return a.out == b.out && a.err == b.err && a.both == b.both &&
         a.err_lines == b.err_lines && a.err_column == b.err_column;
}

inline std::unique_ptr<Output> checking_output(StreamHashes& hashes) {
  auto output = std::make_unique<Output>();
  set_sink(*output, OutputSink{checking_write, &hashes});
  return output;
}

}  // namespace tfo::fuzz

#endif
