#ifndef TFO_DIALOGUE_DIALOGUE_H
#define TFO_DIALOGUE_DIALOGUE_H

#include "config/decision_context.h"
#include "io/input.h"
#include "io/output.h"

namespace tfo {

// How the prompt cycle ends: a configuration line accepted, the exit
// command, or the end of input (or of the output, which could not be
// written).
enum class PromptEnd { accepted, exit, input_end };

// The prompt cycle: empties the sets derived by the last decision, prompts
// (unless `prompted`: the prompt is written already), reads lines and
// handles the commands, again after the help text or a rejected line, until
// a configuration line is accepted into `context` or the dialogue is to end.
// The first comment line switches `echo_input` on for good.
PromptEnd read_configuration(DecisionContext& context, int& echo_input,
                             Input& input, Output& output,
                             bool prompted = false);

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
