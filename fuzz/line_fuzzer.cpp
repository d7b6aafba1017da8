// Feeds one arbitrary line of at most 254 bytes, as the dialogue hands it
// on, to the line parser. A rejected line yields exactly one input error
// message; an accepted one goes through the decision and the result table,
// which must not write anything to standard error. Beforehand the scanner's
// fast path, where it decides the line, must find the form and fields that
// the exact scanner finds, and both ways to its token mask must agree.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "checking_sink.h"
#include "config/decision_context.h"
#include "config/line_parser.h"
#include "config/line_scanner.h"
#include "decision/decide_tfo.h"
#include "io/input.h"
#include "report/result_table.h"

namespace {

using tfo::FieldKind;

bool same_fields(tfo::LineForm form, const tfo::LineFields& a,
                 const tfo::LineFields& b) {
  using enum FieldKind;
  static constexpr FieldKind kBothByNumber[] = {text, number, text, number};
  static constexpr FieldKind kDistantExplicit[] = {text, number, text,     text,
                                                   text, number, character};
  static constexpr FieldKind kBothExplicit[] = {
      text, text, text, number, character, text, text, text, number, character};
  std::span<const FieldKind> kinds;
  switch (form) {
    case tfo::LineForm::both_by_number:
      kinds = kBothByNumber;
      break;
    case tfo::LineForm::distant_explicit:
      kinds = kDistantExplicit;
      break;
    case tfo::LineForm::both_explicit:
      kinds = kBothExplicit;
      break;
    case tfo::LineForm::none:
      break;
  }
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    switch (kinds[i]) {
      case text:
        if (std::string_view(a[i].text) != std::string_view(b[i].text)) {
          return false;
        }
        break;
      case number:
        if (a[i].number != b[i].number) return false;
        break;
      case character:
        if (a[i].character != b[i].character) return false;
        break;
    }
  }
  return true;
}

void check_fast_path(std::string_view line) {
  tfo::LineFields exact;
  tfo::LineForm exact_form = tfo::scan_line_form_exactly(line, exact);
  tfo::LineFields fast;
  tfo::LineForm fast_form = tfo::LineForm::none;
  if (tfo::scan_plain_line(line, fast, fast_form) &&
      (fast_form != exact_form || !same_fields(exact_form, exact, fast))) {
    std::abort();
  }
  std::string_view body = line;
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  tfo::TokenMask by_words;
  tfo::TokenMask widest;
  bool plain = tfo::plain_token_mask_by_words(body, by_words);
  if (tfo::plain_token_mask(body, widest) != plain ||
      (plain && by_words != widest)) {
    std::abort();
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
