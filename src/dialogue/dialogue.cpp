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

void prompt_for_line(DecisionContext& context, Output& output) {
  context.oACS = 0;
  context.cSCS = 0;
  context.iACS = 0;
  write_out(output, kPrompt);
}

PromptEnd read_at_prompt(DecisionContext& context, int& echo_input,
                         Input& input, Output& output) {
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
      return PromptEnd::again;
    }
    std::string_view rejection = parse_configuration_line(line, context);
    if (rejection.empty()) return PromptEnd::accepted;
    write_err(output, rejection);
    return PromptEnd::again;
  }
}

int read_configuration(DecisionContext& context, int& echo_input, Input& input,
                       Output& output) {
  for (;;) {
    prompt_for_line(context, output);
    PromptEnd end = read_at_prompt(context, echo_input, input, output);
    if (end != PromptEnd::again) return end == PromptEnd::accepted ? 1 : 0;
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
    if (!prompted) prompt_for_line(context, output);
    prompted = false;
    PromptEnd read = read_at_prompt(context, end.echo_input, input, output);
    if (read == PromptEnd::accepted) {
      write_case_head(output);
      decide_TFO(context, output);
      print_result_table(context, output);
    } else if (read != PromptEnd::again) {
      end.exited = read == PromptEnd::exit;
      break;
    }
  }
  if (end.exited || part.closes) write_exit_banner(output);
  end.status = finish_output(output);
  return end;
}

int run_dialogue(Input& input, Output& output) {
  return run_dialogue_part(input, output, DialoguePart{true, true, 0}).status;
}

}  // namespace tfo
