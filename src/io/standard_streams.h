#ifndef TFO_IO_STANDARD_STREAMS_H
#define TFO_IO_STANDARD_STREAMS_H

#include "io/input.h"
#include "io/output.h"

namespace tfo {

// The process's own reader and writer, as the tools use them.
struct StandardStreams {
  Input& input;
  Output& output;
};

// Sets up the reader on standard input and the writer on standard output
// and standard error: standard output in pieces of up to 1 MiB (on a file
// the system takes large writes for markedly less time per byte), standard
// error in a buffer of its own where it goes elsewhere, and, where the
// build has one, a writer thread that writes each full buffer while the
// tool goes on, where standard output is no terminal and more than one
// processor is there (on a terminal every answer is written before the
// next line is read anyway). Once only.
StandardStreams open_standard_streams();

// Waits until everything handed to the writer thread is written and ends
// the thread. The writer's own flush (finish_output) comes first.
void close_standard_streams();

}  // namespace tfo

#endif
