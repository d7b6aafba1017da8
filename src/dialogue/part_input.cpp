#include "dialogue/part_input.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "config/line_scanner.h"

namespace tfo {
namespace {

// The part's tail, then its reads, the last cut where the part ends; then
// the end.
long read_part(void* context, char* buffer, std::size_t capacity) {
  PartReader& reader = *static_cast<PartReader*>(context);
  const PartInput& part = *reader.part;
  std::size_t begin = reader.handed;
  std::size_t end = begin;
  if (begin == 0 && part.tail > 0) {
    end = part.tail;
  } else if (reader.reads_handed < part.reads && begin < part.size) {
    end = begin + part.read_sizes[reader.reads_handed++];
  }
  end = std::min({end, part.size, begin + capacity});
  if (end == begin && !part.closes && out_error(*reader.output) != 0) {
    reader.read_past_failure = true;
  }
  std::memcpy(buffer, part.bytes + begin, end - begin);
  reader.handed = end;
  return static_cast<long>(end - begin);
}

bool always_ready(void*) { return true; }

// Whether the piece that holds the semicolon at `at`, on the line that
// begins at `line`, is a comment line to the dialogue's eyes. A line is taken
// in pieces of kMaxPieceSize bytes from its start, so the piece begins a
// whole number of pieces into the line. A guess still: the piece may go on
// past `end`.
bool comment_line_at(const char* line, const char* at, const char* end) {
  auto into_line = static_cast<std::size_t>(at - line);
  const char* start = line + into_line / kMaxPieceSize * kMaxPieceSize;
  std::size_t after = std::min<std::size_t>(
      static_cast<std::size_t>(end - start), kMaxPieceSize);
  const void* feed = std::memchr(start, '\n', after);
  const char* piece_end =
      feed != nullptr ? static_cast<const char*>(feed) + 1 : start + after;
  return line_command(std::string_view(
             start, static_cast<std::size_t>(piece_end - start))) == ';';
}

// Looks for a comment line among the bytes of a read, [from, end), the part's
// bytes beginning at `bytes`. A part begins where a piece begins, so a line
// that began before it is taken from the part's start.
void look_for_comments(PartCutter& cutter, const char* bytes, const char* from,
                       const char* end) {
  const char* line = from;
  while (line > bytes && line[-1] != '\n') --line;
  while (!cutter.comment_seen && from < end) {
    const void* found =
        std::memchr(from, ';', static_cast<std::size_t>(end - from));
    if (found == nullptr) return;
    const char* at = static_cast<const char*>(found);
    // The line of the semicolon begins after the last line feed before it.
    for (const char* p = at; p > from; --p) {
      if (p[-1] == '\n') {
        line = p;
        break;
      }
    }
    cutter.comment_seen = comment_line_at(line, at, end);
    from = at + 1;
  }
}

}  // namespace

void read_next_part(PartInput& part, PartCutter& cutter, InputSource source,
                    std::size_t part_reads) {
  part.guess = cutter.comment_seen ? 1 : 0;
  part.tail = cutter.tail_size;
  std::memcpy(part.bytes, cutter.tail, cutter.tail_size);
  part.read_base = cutter.read_end;
  part.reads = 0;
  std::size_t size = part.tail;
  std::size_t own = 0;  // bytes of the part's own reads
  std::size_t room = sizeof part.bytes;
  while (!cutter.ended) {
    if ((part.reads >= part_reads && own > kMaxPieceSize) ||
        part.reads == kMaxPartReads || room - size < kInputBlockSize) {
      break;
    }
    long got = source.read(source.context, part.bytes + size, kInputBlockSize);
    if (got <= 0) {
      cutter.ended = true;
      break;
    }
    auto n = static_cast<std::size_t>(got);
    const char* from = part.bytes + size;
    look_for_comments(cutter, part.bytes, from, from + n);
    for (const char* p = from + n; p > from; --p) {
      if (p[-1] == '\n') {
        cutter.line_start = cutter.read_end + (p - from);
        break;
      }
    }
    part.read_sizes[part.reads++] = n;
    size += n;
    own += n;
    cutter.read_end += n;
    cutter.last_byte = from[n - 1];
  }
  part.closes = cutter.ended;
  if (cutter.ended) {
    part.size = size;
    cutter.tail_size = 0;
    return;
  }
  std::uint64_t next = first_piece_after_read(
      cutter.line_start, cutter.read_end, cutter.last_byte);
  auto tail = static_cast<std::size_t>(cutter.read_end - next);
  part.size = size - tail;
  std::memcpy(cutter.tail, part.bytes + part.size, tail);
  cutter.tail_size = tail;
}

std::uint64_t first_piece_after_read(std::uint64_t line_start,
                                     std::uint64_t read_end, char last_byte) {
  std::uint64_t rest = read_end - line_start;
  if (rest < kMaxPieceSize) return line_start;
  std::uint64_t whole = rest / kMaxPieceSize * kMaxPieceSize;
  if (whole < rest) return line_start + whole;
  // The last piece ends with the read. A carriage return there may yet be
  // followed by a line feed: the reader reads on first.
  return last_byte == '\r' ? read_end - kMaxPieceSize : read_end;
}

InputSource part_source(PartReader& reader, const PartInput& part,
                        const Output& output) {
  reader = PartReader{&part, &output, 0, 0, false};
  return InputSource{read_part, &reader, always_ready};
}

std::uint64_t bytes_taken(const PartReader& reader) {
  std::uint64_t taken = reader.part->read_base;
  for (std::size_t i = 0; i < reader.reads_handed; ++i) {
    taken += reader.part->read_sizes[i];
  }
  return taken;
}

}  // namespace tfo
