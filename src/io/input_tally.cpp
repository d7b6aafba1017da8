#include "io/input_tally.h"

#include <algorithm>

namespace tfo {
namespace {

long read_tallied(void* context, char* buffer, std::size_t capacity) {
  auto& tally = *static_cast<InputTally*>(context);
  long got = tally.inner.read(tally.inner.context, buffer, capacity);
  if (got > 0) {
    auto n = static_cast<std::size_t>(got);
    tally.bytes += n;
    tally.line_feeds +=
        static_cast<std::uint64_t>(std::count(buffer, buffer + n, '\n'));
    tally.last_before = tally.last;
    tally.last = buffer[n - 1];
  }
  return got;
}

bool ready_tallied(void* context) {
  auto& tally = *static_cast<InputTally*>(context);
  return tally.inner.ready == nullptr || tally.inner.ready(tally.inner.context);
}

}  // namespace

InputSource tallied(InputTally& tally) {
  return InputSource{read_tallied, &tally,
                     tally.inner.ready != nullptr ? ready_tallied : nullptr};
}

InputStop stop_of(Input& input, InputTally& tally) {
  const char* left = input.block + input.start;
  std::size_t left_size = input.end - input.start;
  std::uint64_t taken = tally.bytes - left_size;
  std::uint64_t taken_feeds =
      tally.line_feeds -
      static_cast<std::uint64_t>(std::count(left, left + left_size, '\n'));
  // The last byte taken: before the reader's place in its block, or the
  // last of the read before where it stands at the block's start (the
  // input's last where the block is the empty one of the end). A carriage
  // return the reader took as part of a line end stays in the block as it
  // was read but for the one before the line feed, which is no last byte.
  char last_taken = input.end == 0    ? tally.last
                    : input.start > 0 ? input.block[input.start - 1]
                                      : tally.last_before;
  bool taken_ends_line = taken == 0 || last_taken == '\n';
  while (!input.ended) {
    long got =
        input.source.read(input.source.context, input.block, kInputBlockSize);
    if (got <= 0) input.ended = true;
  }
  input.start = 0;
  input.end = 0;
  std::uint64_t rest = tally.bytes - taken;
  std::uint64_t rest_feeds = tally.line_feeds - taken_feeds;
  InputStop stop{};
  stop.lines_read = taken_feeds + (taken_ends_line ? 0 : 1);
  stop.bytes_unread = rest;
  if (rest > 0) {
    // Every line feed of the rest begins a line after it, but the last
    // byte's; the rest's first byte begins one where the taken part ends a
    // line.
    stop.lines_unread =
        rest_feeds - (tally.last == '\n' ? 1 : 0) + (taken_ends_line ? 1 : 0);
  }
  return stop;
}

}  // namespace tfo
