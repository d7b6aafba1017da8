/*
 * Decides an already parsed case and writes its JSON tail directly, without building a CaseResult.
 * The decision runs on the caller's context, its printed output is discarded, and the tail is put
 * together from the context, the verdict and the steps. The buffers in TailScratch are reused from
 * call to call.
 */
#include "api/decided_tail.h"

#include <optional>

#include "api/case_json.h"
#include "api/memory_sink.h"
#include "api/printed_verdict.h"
#include "api/type_name_json.h"
#include "config/codec_names.h"
#include "decision/decide_tfo.h"
#include "report/explanation.h"

namespace tfo {
namespace {

// The number comes from the line's shape, with -1 for explicit sets, as in the CaseResult of
// decide_piece.
TailSide side_of(DecisionContext& context, Side which,
                 const std::optional<std::int32_t>& number) {
  SideFields side = side_fields(context, which);
  return {without_padding(codec_type_name(side.type).text),
          type_name_json_text(side.type),
          number ? Given::number : Given::explicit_sets,
          number.value_or(-1),
          side.ACS,
          side.SCS,
          side.MACS,
          side.OM != 0};
}

}  // namespace

TailScratch tail_scratch() { return {discarding_output(), {}, {}}; }

std::string_view decided_tail(DecisionContext& context, const LineShape& shape,
                              TailScratch& scratch) {
  DecisionSteps steps;
  Verdict verdict = decide_TFO(context, *scratch.discard, &steps);
  // append_explanation adds to the string, so the words of the previous case have to go first.
  scratch.steps.clear();
  append_explanation(scratch.steps, steps);
  AcceptedTail tail{verdict_lines(printed_verdict_view(verdict)),
                    verdict,
                    verdict_entry(verdict).outcome,
                    shape.form,
                    side_of(context, Side::local, shape.l_number),
                    side_of(context, Side::distant, shape.d_number),
                    context.iACS,
                    context.oACS,
                    context.cSCS,
                    context.c_MACS,
                    scratch.steps};
  // The tail's room only grows, so that it is cleared once, not for every
  // case.
  std::size_t bound = accepted_tail_bound(tail);
  // `bound` is the most the tail can need, not its length, so the buffer may be larger than what
  // gets written.
  if (scratch.tail.size() < bound) scratch.tail.resize(bound);
  char* end = write_accepted_tail(scratch.tail.data(), tail);
  // Cut at `end`, because the bytes after it may be left from a longer earlier tail.
  return {scratch.tail.data(),
          static_cast<std::size_t>(end - scratch.tail.data())};
}

}  // namespace tfo
