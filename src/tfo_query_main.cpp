#include <cstddef>
#include <string_view>
#include <vector>

#include "io/input.h"
#include "io/output.h"
#include "query/run_query.h"

namespace {

// Standard output in pieces of up to 1 MiB, as the console writes it.
constexpr std::size_t kBufferSize = std::size_t{1024} * 1024;

// Static storage: the reader's block and the writer's buffer are large.
tfo::Input input;
tfo::Output output;
char output_buffer[kBufferSize];

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  input.source = tfo::fd_input_source();
  output.sink = tfo::fd_output_sink();
  tfo::use_buffer(output, output_buffer, sizeof output_buffer);
  return tfo::run_query(args, TFO_VERSION, input, output);
}
