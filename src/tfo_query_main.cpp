/*
 * Runs one query on the standard streams with the arguments after the program's name, and closes
 * the streams before its status is returned.
 */
#include <string_view>
#include <vector>

#include "io/standard_streams.h"
#include "query/run_query.h"

namespace {

// Static storage: the reader's block is large.
tfo::Input input;
tfo::Output output;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  tfo::open_standard_streams(input, output);
  int status = tfo::run_query(args, TFO_VERSION, input, output);
  tfo::close_standard_streams();
  return status;
}
