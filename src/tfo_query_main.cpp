#include <string_view>
#include <vector>

#include "io/standard_streams.h"
#include "query/run_query.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  tfo::StandardStreams streams = tfo::open_standard_streams();
  int status = tfo::run_query(args, TFO_VERSION, streams.input, streams.output);
  tfo::close_standard_streams();
  return status;
}
