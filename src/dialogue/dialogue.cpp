#include "dialogue/dialogue.h"

#include "config/line_parser.h"
#include "config/line_scanner.h"
#include "decision/decide_tfo.h"
#include "dialogue/help_text.h"
#include "report/result_table.h"

namespace tfo {
namespace {

constexpr std::string_view kPrompt =
    " \nYour input, please; (e=exit h=help ;=comment):\n\n";

// The separator line and "==> ".
constexpr std::string_view kCaseHead =
    "--------------------------------------------------------------------- \n"
    "==> ";

constexpr std::string_view kExitBanner =
    "=========================================================================="
    "=\n"
    "Exiting TFO Quorveldane                                                   "
    " \n"
    "=========================================================================="
    "=\n";

}  // namespace

int read_configuration(DecisionContext& context, int& echo_input, Input& input,
                       Output& output) {
  Piece piece;
  for (;;) {
    context.oACS = 0;
    context.cSCS = 0;
    context.iACS = 0;
    write_out(output, kPrompt);
    for (;;) {
      if (!read_piece(input, output, piece) || out_error(output) != 0) return 0;
      std::string_view line = piece.view();
      char command = line_command(line);
      if (command == ';') echo_input = 1;
      if (echo_input == 1) write_out(output, line);
      if (command == ';') continue;
      if (command == 'e') {
        write_exit_reply(output);
        return 0;
      }
      if (command == 'h') {
        print_help(output);
        break;
      }
      std::string_view rejection = parse_configuration_line(line, context);
      if (rejection.empty()) return 1;
      write_err(output, rejection);
      break;
    }
  }
}

void write_case_head(Output& output) { write_out(output, kCaseHead); }

void write_exit_reply(Output& output) { write_out(output, " OK exit now\n"); }

void write_exit_banner(Output& output) { write_out(output, kExitBanner); }

int run_dialogue(Input& input, Output& output) {
  DecisionContext context;
  int echo_input = 0;
  print_help(output);
  while (read_configuration(context, echo_input, input, output) == 1) {
    write_case_head(output);
    decide_TFO(context, output);
    print_result_table(context, output);
  }
  write_exit_banner(output);
  return finish_output(output);
}

}  // namespace tfo
