#ifndef TFO_DIALOGUE_DIALOGUE_H
#define TFO_DIALOGUE_DIALOGUE_H

#include "config/decision_context.h"
#include "io/input.h"
#include "io/output.h"

namespace tfo {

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

// The whole dialogue: help text, one decision and table per accepted line,
// exit banner. Returns the process exit status: 0, or 1 when a stream could
// not be written.
int run_dialogue(Input& input, Output& output);

}  // namespace tfo

#endif
