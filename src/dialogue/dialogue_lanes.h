#ifndef TFO_DIALOGUE_DIALOGUE_LANES_H
#define TFO_DIALOGUE_DIALOGUE_LANES_H

// A long file decided on several threads (lanes), its parts the chunks of
// the ordered lanes (io/ordered_lanes). The tool's own thread reads the
// input as the reader would, block by block, and cuts it where the reader
// reads a block: each part holds the pieces the one-thread dialogue takes
// between two of its reads. Each part's dialogue runs on a lane, into a
// writer of its own, and the parts are written in their order
// (io/turn_writer), each by its own lane. As the one-thread writer hands its
// buffers over before every read, each part starts with nothing held, and
// its writer hands the same writes of both streams to the sink as the
// one-thread writer, at the same points: the streams see the same bytes in
// the same writes, and a failed write ends the output where it would.
// docs/CONCURRENCY.md tells the protocol whole.
//
// A part runs on a guess of the echo the parts before it leave it; where a
// comment line turned it on unseen, the part runs again once its turn comes.
// A part after the one that ends the dialogue (the exit command, a failed
// write of standard output) is never written.

#include <cstddef>
#include <cstdint>

#include "io/input.h"
#include "io/output.h"

namespace tfo {

struct DialogueLanes;

// What a run of the lanes needs.
struct LaneSettings {
  InputSource source;      // read as the one-thread reader would read it
  OutputSink sink;         // the two streams
  bool streams_apart;      // standard error held apart (hold_streams_apart)
  int lanes;               // lane threads wanted, at least 2
  std::size_t part_reads;  // reads of the input in a part, at least 1
};

struct LanesEnd {
  bool ran = false;  // false: too few lanes started, nothing read
  int status = 0;    // the dialogue's exit status
  // Bytes read from the source, and those that the one-thread reader would
  // have read when the dialogue ended.
  std::uint64_t bytes_read = 0;
  std::uint64_t bytes_taken = 0;
  // Parts run again, their echo guessed wrong.
  int parts_run_again = 0;
};

// Lanes with their buffers, made once; null where the memory is refused.
DialogueLanes* make_dialogue_lanes();
void free_dialogue_lanes(DialogueLanes* lanes);

// The whole dialogue over `settings.source`, on the lanes.
LanesEnd run_dialogue_in_lanes(DialogueLanes& lanes,
                               const LaneSettings& settings);

// The console's dialogue on lanes where they pay: standard input a regular
// file of some megabytes, standard output no terminal, standard error
// elsewhere, and three or more processors. Only in a build with threads.
// Returns false where the dialogue is still to run (nothing has been read or
// written); else `status` is its exit status.
bool run_console_in_lanes(Input& input, int& status);

}  // namespace tfo

#endif
