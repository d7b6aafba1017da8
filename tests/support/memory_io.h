#ifndef TFO_TESTS_SUPPORT_MEMORY_IO_H
#define TFO_TESTS_SUPPORT_MEMORY_IO_H

// In-memory stand-ins for standard input and the two output streams, so that
// tests can run the dialogue and its parts inside the test process.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/input.h"
#include "io/output.h"

namespace tfo::testing {

// What reached each stream, and both in the order written (as one console
// or a shared pipe would show them).
struct Captured {
  std::string out;
  std::string err;
  std::string both;
  int writes = 0;  // number of sink calls
};

inline int capture_write(void* context, Stream stream, const char* data,
                         std::size_t size) {
  auto* captured = static_cast<Captured*>(context);
  (stream == Stream::out ? captured->out : captured->err).append(data, size);
  captured->both.append(data, size);
  ++captured->writes;
  return 0;
}

// An Output whose bytes land in `captured`. The writer is large, so it lives
// on the heap.
inline std::unique_ptr<Output> capture_output(Captured& captured) {
  auto output = std::make_unique<Output>();
  set_sink(*output, OutputSink{capture_write, &captured});
  return output;
}

// Input served from memory in reads of at most `chunk` bytes.
struct MemorySource {
  std::string data;
  std::size_t chunk = kInputBlockSize;
  std::size_t position = 0;
  int reads = 0;
};

inline long memory_read(void* context, char* buffer, std::size_t capacity) {
  auto* source = static_cast<MemorySource*>(context);
  ++source->reads;
  std::size_t n = std::min(
      {capacity, source->chunk, source->data.size() - source->position});
  std::memcpy(buffer, source->data.data() + source->position, n);
  source->position += n;
  return static_cast<long>(n);
}

inline std::unique_ptr<Input> memory_input(MemorySource& source) {
  auto input = std::make_unique<Input>();
  input->source = InputSource{memory_read, &source};
  return input;
}

// Every piece the console's reader takes from `data`, served in reads of at
// most `chunk` bytes (a piece for each byte at most); with `read_past_end`,
// whether a read after the last piece still gave one.
inline std::vector<std::string> reader_pieces(const std::string& data,
                                              std::size_t chunk,
                                              bool* read_past_end = nullptr) {
  MemorySource source{data, chunk};
  auto input = memory_input(source);
  Captured captured;
  auto output = capture_output(captured);
  std::vector<std::string> pieces;
  Piece piece;
  while (pieces.size() <= data.size() && read_piece(*input, *output, piece)) {
    pieces.emplace_back(piece.view());
  }
  if (read_past_end != nullptr) {
    *read_past_end = read_piece(*input, *output, piece);
  }
  return pieces;
}

// Flushes `output` so that everything written so far is in `captured`.
inline const Captured& flushed(Output& output, const Captured& captured) {
  flush_output(output);
  return captured;
}

}  // namespace tfo::testing

#endif
