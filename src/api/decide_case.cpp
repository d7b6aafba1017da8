#include <cstring>

#include "api/memory_sink.h"
#include "api/verdict_outcomes.h"
#include "config/codec_names.h"
#include "config/line_parser.h"
#include "decision/decide_tfo.h"
#include "dialogue/dialogue.h"
#include "report/result_table.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

CaseResult rejected(std::string errors) {
  CaseResult result;
  result.errors = std::move(errors);
  return result;
}

SideConfig side_config(CodecType type, ModeSet ACS, ModeSet SCS,
                       std::int32_t MACS, std::int32_t OM, Output& output) {
  std::string_view name = codec_type_name(output, type);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return SideConfig{
      static_cast<Codec>(type), std::string(name), ACS, SCS, MACS, OM != 0};
}

}  // namespace

CaseResult decide_case(std::string_view line) {
  if (line.size() > kMaxLineLength) {
    return rejected("tfo: line longer than 253 characters\n");
  }
  if (line.find('\n') != std::string_view::npos) {
    return rejected("tfo: line holds a line feed\n");
  }
  // The console hands the parser the line with its newline.
  char piece[kMaxLineLength + 1];
  std::memcpy(piece, line.data(), line.size());
  piece[line.size()] = '\n';
  std::string_view text(piece, line.size() + 1);

  MemoryStreams streams;
  std::unique_ptr<Output> output = memory_output(streams);
  DecisionContext context;
  CaseResult result;
  result.accepted = parse_configuration_line(text, context, *output);
  if (result.accepted) {
    write_case_head(*output);
    flush_output(*output);
    std::size_t verdict_start = streams.out.size();
    decide_TFO(context, *output);
    flush_output(*output);
    result.verdict = streams.out.substr(verdict_start);
    print_result_table(context, *output);
    result.outcome =
        outcome_of_verdict(result.verdict).value_or(Outcome::not_possible);
    result.local = side_config(context.l_Type, context.l_ACS, context.l_SCS,
                               context.l_MACS, context.l_OM, *output);
    result.distant = side_config(context.d_Type, context.d_ACS, context.d_SCS,
                                 context.d_MACS, context.d_OM, *output);
    result.iACS = context.iACS;
    result.oACS = context.oACS;
    result.cSCS = context.cSCS;
    result.c_MACS = context.c_MACS;
  }
  flush_output(*output);
  result.output = std::move(streams.out);
  result.errors = std::move(streams.err);
  return result;
}

}  // namespace tfo
