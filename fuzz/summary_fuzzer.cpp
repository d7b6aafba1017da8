// Feeds arbitrary bytes to the summary of a batch. Its pieces must be the
// console reader's pieces of the same bytes, whatever parts they are fed
// in, and the summary fed in parts (cut where the input's first bytes say)
// must be the summary fed whole, its counts adding up; the parts are
// counted on as many lanes as the input's second byte says (0 to 3), the
// whole on the reading thread.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "api/batch_summary.h"
#include "api/piece_cutter.h"
#include "io/thread_plan.h"
#include "memory_io.h"

namespace {

bool collect(void* context, std::string_view piece) {
  static_cast<std::vector<std::string>*>(context)->emplace_back(piece);
  return true;
}

// The sizes of the parts to feed, from the input's first byte: 1 to 256.
std::vector<std::string_view> parts_of(std::string_view bytes) {
  std::size_t part =
      bytes.empty() ? 1 : static_cast<unsigned char>(bytes[0]) + 1;
  std::vector<std::string_view> parts;
  for (std::size_t at = 0; at < bytes.size(); at += part) {
    parts.push_back(bytes.substr(at, part));
  }
  return parts;
}

std::string summary_of(const std::vector<std::string_view>& parts, int lanes) {
  tfo::BatchSummary summary;
  summary.lanes_wanted = lanes;
  summary.lanes_from_start = true;
  tfo::summary_start_file(summary, "-");
  for (std::string_view part : parts) tfo::summary_feed(summary, part);
  tfo::summary_end_file(summary);
  tfo::summary_finish(summary);
  std::uint64_t by_outcome = 0;
  for (const tfo::RefList& list : summary.by_outcome) by_outcome += list.count;
  const tfo::SummaryFile& file = summary.files[0];
  if (by_outcome != summary.cases ||
      summary.cases + summary.rejected.count + summary.comments + summary.help +
              summary.exits !=
          file.lines ||
      (!file.ended && file.unread_bytes != 0)) {
    std::abort();
  }
  return tfo::summary_json(summary);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = parts_of(bytes);

  std::vector<std::string> cut;
  tfo::PieceCutter cutter;
  for (std::string_view part : parts) {
    if (tfo::cut_pieces(cutter, part, {collect, &cut}) != part.size()) {
      std::abort();
    }
  }
  tfo::cut_last_piece(cutter, {collect, &cut});
  if (cut != tfo::testing::reader_pieces(bytes, tfo::kInputBlockSize)) {
    std::abort();
  }

  int lanes = size < 2 ? 0 : data[1] % (tfo::kMostLanes + 1);
  if (summary_of(parts, lanes) != summary_of({bytes}, 0)) std::abort();
  return 0;
}
