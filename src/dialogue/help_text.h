#ifndef TFO_DIALOGUE_HELP_TEXT_H
#define TFO_DIALOGUE_HELP_TEXT_H

#include "io/output.h"

namespace tfo {

// Prints the 30 lines of the help text to standard output.
void print_help(Output& output);

}  // namespace tfo

#endif
