#include <cstring>

#include "api/case_steps.h"
#include "api/decide_piece.h"
#include "api/memory_sink.h"
#include "api/printed_verdict.h"
#include "config/codec_names.h"
#include "config/codec_type.h"
#include "config/line_parser.h"
#include "decision/decide_tfo.h"
#include "dialogue/dialogue.h"
#include "io/input.h"
#include "report/result_table.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

// The public header repeats what the tool's own headers say.
static_assert(kMaxLineLength + 1 == kMaxPieceSize,
              "a line of kMaxLineLength and its newline fill one piece");
static_assert(static_cast<int>(Codec::HR_AMR) == HR_AMR &&
                  static_cast<int>(Codec::FR_AMR) == FR_AMR &&
                  static_cast<int>(Codec::UMTS_AMR) == UMTS_AMR &&
                  static_cast<int>(Codec::UMTS_AMR_2) == UMTS_AMR_2 &&
                  static_cast<int>(Codec::OHR_AMR) == OHR_AMR &&
                  static_cast<int>(Codec::FR_AMR_WB) == FR_AMR_WB &&
                  static_cast<int>(Codec::OHR_AMR_WB) == OHR_AMR_WB &&
                  static_cast<int>(Codec::OFR_AMR_WB) == OFR_AMR_WB &&
                  static_cast<int>(Codec::UMTS_AMR_WB) == UMTS_AMR_WB &&
                  static_cast<int>(Codec::GSM_EFR) == GSM_EFR &&
                  static_cast<int>(Codec::GSM_FR) == GSM_FR &&
                  static_cast<int>(Codec::GSM_HR) == GSM_HR &&
                  kCodecTypeCount == 12,
              "tfo::Codec numbers the types as CodecType does");

constexpr std::string_view kLineFeed = "tfo: line holds a line feed\n";

// For lines turned away before the parser sees them: apart from the message, every field keeps its
// default, the form included.
CaseResult rejected(std::string_view errors) {
  CaseResult result;
  result.errors = errors;
  return result;
}

void fill_side(SideConfig& side, CodecType type, ModeSet ACS, ModeSet SCS,
               std::int32_t MACS, std::int32_t OM, Output& output) {
  side.type = static_cast<Codec>(type);
  PrintedName name = codec_type_name(type);
  // An error from the name lookup goes to the case's error stream, so this must run before the
  // last flush in decide_piece.
  if (!name.error.empty()) write_err(output, name.error);
  side.type_name = without_padding(name.text);
  side.ACS = ACS;
  side.SCS = SCS;
  side.MACS = MACS;
  side.OM = OM != 0;
}

// A side without a number gets -1, which cannot be mistaken for configuration 0.
void fill_given(SideConfig& side, const std::optional<std::int32_t>& number) {
  side.given = number ? Given::number : Given::explicit_sets;
  side.number = number.value_or(-1);
}

// The form and how each side was given, for any line whose fields matched a
// form.
void fill_shape(CaseResult& result, const LineShape& shape) {
  if (shape.form == Form::none) return;
  result.form = shape.form;
  fill_given(result.local, shape.l_number);
  fill_given(result.distant, shape.d_number);
}

// What a line of `length` characters read in `pieces` pieces means, in the
// words every surface shows.
std::string long_line_note(std::size_t length, std::size_t pieces) {
  return "The line has " + std::to_string(length) +
         " characters, more than the console reads at once: it reads them in " +
         std::to_string(pieces) + " pieces of at most " +
         std::to_string(kMaxPieceSize) +
         " characters, the line end counted, and takes each as a line of its "
         "own; here the first piece is taken, as the console takes it.";
}

}  // namespace

CaseResult decide_case(std::string_view line) {
  // The console's reader turns "\r\n" into "\n" before the parser sees it.
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.find('\n') != std::string_view::npos) return rejected(kLineFeed);
  if (line.size() > kMaxLineLength) {
    // The console's reader hands the parser the first kMaxPieceSize
    // characters without a newline, and the rest, with the newline, as the
    // lines after it.
    CaseResult result = decide_piece(line.substr(0, kMaxPieceSize));
    result.pieces = (line.size() + 1 + kMaxPieceSize - 1) / kMaxPieceSize;
    result.note = long_line_note(line.size(), result.pieces);
    return result;
  }
  // The console hands the parser the line with its newline.
  char piece[kMaxPieceSize];
  std::memcpy(piece, line.data(), line.size());
  piece[line.size()] = '\n';
  return decide_piece({piece, line.size() + 1});
}

CaseResult decide_piece(std::string_view piece) {
  MemoryStreams streams;
  std::unique_ptr<Output> output = memory_output(streams);
  DecisionContext context;
  CaseResult result;
  LineShape shape;
  // An empty rejection means the line was accepted. `shape` can be filled even when it was not:
  // "FR_AMR 16 HR_AMR 10" is rejected but still has its form and the numbers 16 and 10, which is
  // why fill_shape runs before the test of `accepted`.
  std::string_view rejection = parse_configuration_line(piece, context, &shape);
  result.accepted = rejection.empty();
  if (!result.accepted) write_err(*output, rejection);
  fill_shape(result, shape);
  if (result.accepted) {
    write_case_head(*output);
    DecisionSteps steps;
    Verdict verdict = decide_TFO(context, *output, &steps);
    // The table is written after every byte before it, so that it starts
    // where they end, with its empty line.
    flush_output(*output);
    // Only meaningful after the flush above; output still buffered would make the table seem to
    // start too early.
    std::size_t before_table = streams.out.size();
    print_result_table(context, *output);
    flush_output(*output);
    // If the table printed nothing, as for two GSM_EFR sides, this is the end of the output.
    // Otherwise 1 is added to step over the empty line that opens the table.
    result.table_at =
        streams.out.size() == before_table ? before_table : before_table + 1;
    fill_steps(result, steps);
    result.verdict_id = verdict;
    result.verdict = printed_verdict(verdict);
    result.outcome = verdict_entry(verdict).outcome;
    fill_side(result.local, context.l_Type, context.l_ACS, context.l_SCS,
              context.l_MACS, context.l_OM, *output);
    fill_side(result.distant, context.d_Type, context.d_ACS, context.d_SCS,
              context.d_MACS, context.d_OM, *output);
    result.iACS = context.iACS;
    result.oACS = context.oACS;
    result.cSCS = context.cSCS;
    result.c_MACS = context.c_MACS;
  }
  // Brings in whatever is still buffered, such as a rejection or a name error from fill_side,
  // before the streams are moved into the result.
  flush_output(*output);
  result.output = std::move(streams.out);
  result.errors = std::move(streams.err);
  return result;
}

}  // namespace tfo
