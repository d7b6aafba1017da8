// Feeds one arbitrary line of at most 254 bytes, as the dialogue hands it
// on, to the line parser. A rejected line yields exactly one input error
// message; an accepted one goes through the decision and the result table,
// which must not write anything to standard error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "checking_sink.h"
#include "config/decision_context.h"
#include "config/line_parser.h"
#include "decision/decide_tfo.h"
#include "io/input.h"
#include "report/result_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data),
                        std::min(size, tfo::kMaxPieceSize));
  tfo::fuzz::StreamHashes hashes;
  auto output = tfo::fuzz::checking_output(hashes);
  tfo::DecisionContext context;

  bool accepted = tfo::parse_configuration_line(line, context, *output);
  tfo::flush_output(*output);
  if (!accepted) {
    if (hashes.err_lines != 1 || hashes.err_column != 0) std::abort();
    return 0;
  }
  if (hashes.err_lines != 0 || hashes.err_column != 0) std::abort();
  tfo::decide_TFO(context, *output);
  tfo::print_result_table(context, *output);
  tfo::flush_output(*output);
  if (hashes.err_lines != 0 || hashes.err_column != 0) std::abort();
  return 0;
}
