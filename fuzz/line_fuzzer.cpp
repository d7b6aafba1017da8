// Feeds one arbitrary line of at most 254 bytes, as the dialogue hands it
// on, to the line parser. A rejected line yields exactly one input error
// message; an accepted one goes through the decision and the result table,
// which must not write anything to standard error. Beforehand the scanner's
// fast path, where it decides the line, must find the form and fields that
// the exact scanner finds, and every kernel of its token mask must give the
// mask of the bytes one by one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "checking_sink.h"
#include "config/decision_context.h"
#include "config/line_forms.h"
#include "config/line_parser.h"
#include "config/line_scanner.h"
#include "config/plain_line.h"
#include "config/token_mask.h"
#include "decision/decide_tfo.h"
#include "io/input.h"
#include "report/result_table.h"

namespace {

using tfo::FieldKind;

bool same_fields(tfo::Form form, const tfo::LineFields& a,
                 const tfo::LineFields& b) {
  std::span<const FieldKind> kinds = tfo::line_form_kinds(form);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    switch (kinds[i]) {
      case FieldKind::text:
        if (std::string_view(a[i].text) != std::string_view(b[i].text)) {
          return false;
        }
        break;
      case FieldKind::number:
        if (a[i].number != b[i].number) return false;
        break;
      case FieldKind::character:
        if (a[i].character != b[i].character) return false;
        break;
    }
  }
  return true;
}

void check_fast_path(std::string_view line) {
  tfo::LineFields exact;
  tfo::Form exact_form = tfo::scan_line_form_exactly(line, exact);
  tfo::LineFields fast;
  tfo::Form fast_form = tfo::Form::none;
  if (tfo::scan_plain_line(line, fast, fast_form) &&
      (fast_form != exact_form || !same_fields(exact_form, exact, fast))) {
    std::abort();
  }
  std::string_view body = line;
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  tfo::TokenMask by_bytes;
  bool plain = tfo::token_mask_by_bytes(body, by_bytes);
  for (const tfo::NamedKernel& each : tfo::kTokenMaskKernels) {
    tfo::TokenMask mask;
    if (each.kernel(body, mask) != plain || (plain && mask != by_bytes)) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data),
                        std::min(size, tfo::kMaxPieceSize));
  check_fast_path(line);
  tfo::fuzz::StreamHashes hashes;
  auto output = tfo::fuzz::checking_output(hashes);
  tfo::DecisionContext context;

  std::string_view rejection = tfo::parse_configuration_line(line, context);
  bool accepted = rejection.empty();
  if (!accepted) tfo::write_err(*output, rejection);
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
