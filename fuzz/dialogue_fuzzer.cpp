// Feeds arbitrary bytes to the whole dialogue as its standard input, once
// read in large blocks and once a byte at a time. Both runs must end
// normally and print exactly the same bytes to both streams in the same
// order; how the input arrives must not change what the tool says.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "checking_sink.h"
#include "dialogue/dialogue.h"
#include "memory_io.h"

namespace {

tfo::fuzz::StreamHashes run(const std::uint8_t* data, std::size_t size,
                            std::size_t chunk) {
  tfo::testing::MemorySource source;
  source.data.assign(reinterpret_cast<const char*>(data), size);
  source.chunk = chunk;
  auto input = tfo::testing::memory_input(source);
  tfo::fuzz::StreamHashes hashes;
  auto output = tfo::fuzz::checking_output(hashes);
  if (tfo::run_dialogue(*input, *output) != 0) std::abort();
  // Every message on standard error is a whole line.
  if (hashes.err_column != 0) std::abort();
  return hashes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  tfo::fuzz::StreamHashes in_blocks = run(data, size, tfo::kInputBlockSize);
  tfo::fuzz::StreamHashes by_bytes = run(data, size, 1);
  if (!(in_blocks == by_bytes)) std::abort();
  return 0;
}
