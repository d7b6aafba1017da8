#include "dialogue/dialogue.h"

#include <optional>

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

namespace {

// Reads the lines that answer one prompt: comments (the first switches
// `echo_input` on for good, and each is read past), the commands and at most
// one line for the parser. Returns nothing where the prompt is to come again
// (after the help text or a rejected line).
std::optional<PromptEnd> read_at_prompt(DecisionContext& context,
                                        int& echo_input, Input& input,
                                        Output& output) {
  Piece piece;
  for (;;) {
    if (!read_piece(input, output, piece) || out_error(output) != 0) {
      return PromptEnd::input_end;
    }
    std::string_view line = piece.view();
    char command = line_command(line);
    if (command == ';') echo_input = 1;
    if (echo_input == 1) write_out(output, line);
    if (command == ';') continue;
    if (command == 'e') {
      write_exit_reply(output);
      return PromptEnd::exit;
    }
    if (command == 'h') {
      print_help(output);
      return std::nullopt;
    }
    std::string_view rejection = parse_configuration_line(line, context);
    if (rejection.empty()) return PromptEnd::accepted;
    write_err(output, rejection);
    return std::nullopt;
  }
}

}  // namespace

PromptEnd read_configuration(DecisionContext& context, int& echo_input,
                             Input& input, Output& output, bool prompted) {
  for (;;) {
    context.oACS = 0;
    context.cSCS = 0;
    context.iACS = 0;
    if (!prompted) write_out(output, kPrompt);
    prompted = false;
    std::optional<PromptEnd> end =
        read_at_prompt(context, echo_input, input, output);
    if (end) return *end;
  }
}

void write_case_head(Output& output) { write_out(output, kCaseHead); }

void write_exit_reply(Output& output) { write_out(output, " OK exit now\n"); }

void write_exit_banner(Output& output) { write_out(output, kExitBanner); }

DialoguePartEnd run_dialogue_part(Input& input, Output& output,
                                  DialoguePart part) {
  DecisionContext context;
  DialoguePartEnd end{0, part.echo_input, false};
  if (part.opens) print_help(output);
  // A later part's first line answers the prompt that the part before it
  // wrote last.
  bool prompted = !part.opens;
  for (;;) {
    PromptEnd read =
        read_configuration(context, end.echo_input, input, output, prompted);
    prompted = false;
    if (read != PromptEnd::accepted) {
      end.exited = read == PromptEnd::exit;
      break;
    }
    write_case_head(output);
    decide_TFO(context, output);
    print_result_table(context, output);
  }
  if (end.exited || part.closes) write_exit_banner(output);
  end.status = finish_output(output);
  return end;
}

int run_dialogue(Input& input, Output& output) {
  return run_dialogue_part(input, output, DialoguePart{true, true, 0}).status;
}

}  // namespace tfo
