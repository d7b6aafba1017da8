#ifndef TFO_DIALOGUE_PART_INPUT_H
#define TFO_DIALOGUE_PART_INPUT_H

// The console's input cut into parts where the one-thread reader reads a
// block, as the lanes take them (dialogue_lanes.h): what the tool's thread
// reads into a part, and the reader that a lane runs the part's dialogue
// on, given the same reads.

#include <cstddef>
#include <cstdint>

#include "io/input.h"

namespace tfo {

// The reads a part takes at most, and the room for them: a full block for
// each of the reads of a console's part.
inline constexpr std::size_t kMaxPartReads = 512;
inline constexpr std::size_t kConsolePartReads = 2;
inline constexpr std::size_t kPartRoom = kConsolePartReads * kInputBlockSize;

// Where the first piece that the reader takes after its next read begins,
// once it has read `read_end` bytes of its input, the last of them
// `last_byte`, and the last line feed among them ends just before
// `line_start` (0 where there is none): every line feed ends a piece, and
// after it pieces of kMaxPieceSize bytes follow up to the next one.
std::uint64_t first_piece_after_read(std::uint64_t line_start,
                                     std::uint64_t read_end, char last_byte);

// One part of the input: the bytes of a piece begun before its first read
// (`tail`), then its reads as the source gave them, up to the first piece of
// the next part (`size`).
struct PartInput {
  std::uint64_t part = 0;  // its place among the parts
  int guess = 0;           // the echo the parts before it are taken to leave
  bool opens = false;      // the input's first part
  bool closes = false;     // its last: the source's end follows
  std::size_t tail = 0;
  std::size_t size = 0;
  std::size_t reads = 0;
  std::size_t read_sizes[kMaxPartReads] = {};
  std::uint64_t read_base = 0;  // bytes read from the source before it
  char bytes[kMaxPieceSize + kPartRoom];
};

// What the tool's thread knows of the input as it reads it into parts.
struct PartCutter {
  std::uint64_t read_end = 0;    // bytes read
  std::uint64_t line_start = 0;  // just after the last line feed read
  char last_byte = 0;
  bool ended = false;
  bool comment_seen = false;  // a comment line read: the echo is on
  char tail[kMaxPieceSize];   // the next part's first bytes
  std::size_t tail_size = 0;
};

// Reads the next part into `part`: the tail the part before it left, then
// `part_reads` reads or more of `source` as the one-thread reader makes
// them (more where they hold no more than a piece), up to the first piece
// after the last. `part.part` and `part.opens` are the caller's.
void read_next_part(PartInput& part, PartCutter& cutter, InputSource source,
                    std::size_t part_reads);

// A lane's reader of a part: the tail, then the reads, the last cut where
// the part ends; then the end.
struct PartReader {
  const PartInput* part = nullptr;
  const Output* output = nullptr;  // the writer of the part's dialogue
  std::size_t handed = 0;          // bytes of the part given to the reader
  std::size_t reads_handed = 0;    // its reads given, wholly or in part
  // A read past the part's end was asked for once a write of standard
  // output had failed: the one-thread reader reads the next part's first
  // block then, before it learns of the failure.
  bool read_past_failure = false;
};

// The source over `reader`, from the part's start, for the dialogue that
// writes to `output`.
InputSource part_source(PartReader& reader, const PartInput& part,
                        const Output& output);

// The bytes the one-thread reader has read when the part's reader has
// given what it gave.
std::uint64_t bytes_taken(const PartReader& reader);

}  // namespace tfo

#endif
