#ifndef TFO_IO_STANDARD_STREAMS_H
#define TFO_IO_STANDARD_STREAMS_H

#include "io/input.h"
#include "io/output.h"

namespace tfo {

// Sets up `input` on standard input and `output` on standard output and
// standard error: standard output in pieces of up to 1 MiB (on a file the
// system takes large writes for markedly less time per byte), standard
// error in a buffer of its own where it goes elsewhere, and, where the
// build has one, a writer thread that writes each full buffer while the
// tool goes on, where standard output is no terminal and more than one
// processor is there (on a terminal every answer is written before the
// next line is read anyway). Once only. The reader and writer are the
// caller's own, in static storage, which lets the compiler see them
// through the whole dialogue.
void open_standard_streams(Input& input, Output& output);

// Waits until everything handed to the writer thread is written and ends
// the thread. The writer's own flush (finish_output) comes first.
void close_standard_streams();

}  // namespace tfo

#endif
