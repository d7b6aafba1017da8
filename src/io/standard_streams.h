#ifndef TFO_IO_STANDARD_STREAMS_H
#define TFO_IO_STANDARD_STREAMS_H

#include <cstddef>
#include <cstdint>

#include "io/input.h"
#include "io/output.h"

namespace tfo {

// The pieces in which standard output is written (open_standard_streams).
inline constexpr std::size_t kStandardOutputBufferSize =
    std::size_t{1024} * 1024;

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

// Whether the dialogue may run on lane threads (dialogue/dialogue_lanes.h)
// that write standard output themselves: standard input is a regular file
// with at least `min_size` bytes left to read, and standard output is no
// terminal. Asked only in a build with threads. `streams_apart` tells whether
// standard error goes elsewhere (distinct_destinations). Called before anything
// is written; the writer thread never starts where the lanes run.
bool standard_streams_allow_lanes(std::uint64_t min_size, bool& streams_apart);

// Moves standard input, a regular file, `bytes` back: the bytes read but
// not taken, for whoever reads it next.
void give_back_standard_input(std::uint64_t bytes);

// Waits until everything handed to the writer thread is written and ends
// the thread. The writer's own flush (finish_output) comes first.
void close_standard_streams();

}  // namespace tfo

#endif
