#ifndef TFO_API_DECIDED_TAIL_H
#define TFO_API_DECIDED_TAIL_H

#include <memory>
#include <string>
#include <string_view>

#include "config/decision_context.h"
#include "config/line_parser.h"
#include "io/output.h"

namespace tfo {

// What deciding one case after another into JSON tails reuses: a writer for
// the verdict that nobody reads, the steps' words and the tail's bytes. Made
// once for a run.
struct TailScratch {
  std::unique_ptr<Output> discard;
  std::string steps;
  std::string tail;
};

TailScratch tail_scratch();

// The JSON tail (write_case_tail, without suggestions) of the accepted line
// whose fields `context` holds, as the parser left them, and whose shape is
// `shape`: decided as the console decides it, without its table, and written
// straight from the context, the verdict and the steps. The view lies in
// `scratch` until the next call.
std::string_view decided_tail(DecisionContext& context, const LineShape& shape,
                              TailScratch& scratch);

}  // namespace tfo

#endif
