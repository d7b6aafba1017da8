#ifndef TFO_DIALOGUE_DIALOGUE_H
#define TFO_DIALOGUE_DIALOGUE_H

#include "config/decision_context.h"
#include "io/input.h"
#include "io/output.h"

namespace tfo {

// How a read at the prompt ends: a configuration line accepted, the prompt
// to come again (after the help text or a rejected line), the exit command,
// or the end of input (or of the output, which could not be written).
enum class PromptEnd { accepted, again, exit, input_end };

// Empties the sets derived by the last decision and writes the prompt.
void prompt_for_line(DecisionContext& context, Output& output);

// Reads the lines that answer one prompt: comments (the first switches
// `echo_input` on for good, and each is read past), the commands and at most
// one line for the parser.
PromptEnd read_at_prompt(DecisionContext& context, int& echo_input,
                         Input& input, Output& output);

// The prompt cycle: prompts, reads lines and handles the commands until a
// configuration line is accepted into `context` (returns 1) or the dialogue
// is to end at the exit command or the end of input (returns 0). The first
// comment line switches `echo_input` on for good.
int read_configuration(DecisionContext& context, int& echo_input, Input& input,
                       Output& output);

// What precedes the verdict of every accepted line: the separator line and
// "==> ".
void write_case_head(Output& output);

// What the exit command is answered with, " OK exit now", before the dialogue
// ends.
void write_exit_reply(Output& output);

// The banner that ends every dialogue.
void write_exit_banner(Output& output);

// A part of the dialogue's input, begun at the start of a line: whether it
// is the input's first part (the help text and the first prompt come
// first), its last (the exit banner ends it), and the echo as the lines
// before it leave it. The parts run one after the other, each on its own
// input and output, write together the bytes of the whole dialogue.
struct DialoguePart {
  bool opens;
  bool closes;
  int echo_input;
};

// How a part leaves the dialogue: its exit status (0, or 1 when a stream
// could not be written), the echo, and whether the exit command ended the
// dialogue there (so that no part after it is read).
struct DialoguePartEnd {
  int status;
  int echo_input;
  bool exited;
};

DialoguePartEnd run_dialogue_part(Input& input, Output& output,
                                  DialoguePart part);

// The whole dialogue: help text, one decision and table per accepted line,
// exit banner. Returns the process exit status: 0, or 1 when a stream could
// not be written.
int run_dialogue(Input& input, Output& output);

}  // namespace tfo

#endif
