#ifndef TFO_IO_INPUT_TALLY_H
#define TFO_IO_INPUT_TALLY_H

// Where the reader stands when the dialogue stops: the lines of its input
// it began and those it never reached. A line ends after each line feed;
// a last line without one counts as a line.

#include <cstdint>

#include "io/input.h"

namespace tfo {

// A source that counts what another hands over.
struct InputTally {
  InputSource inner;
  std::uint64_t bytes = 0;       // handed over in all
  std::uint64_t line_feeds = 0;  // among them
  char last = '\n';              // the last byte of the last read
  char last_before = '\n';       // the last byte of the read before it
};

// Reads through `tally.inner`, counting; `tally` outlives the source.
InputSource tallied(InputTally& tally);

struct InputStop {
  std::uint64_t lines_read;    // lines begun: the number of the last one
  std::uint64_t lines_unread;  // lines of which no byte was taken
  std::uint64_t bytes_unread;
};

// Where the reader of `input`, whose source is tallied(tally), stands; the
// rest of the input is read to its end to count it, and taken by nobody.
InputStop stop_of(Input& input, InputTally& tally);

}  // namespace tfo

#endif
