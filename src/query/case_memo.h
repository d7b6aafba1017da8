#ifndef TFO_QUERY_CASE_MEMO_H
#define TFO_QUERY_CASE_MEMO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "config/decision_context.h"
#include "config/line_parser.h"

namespace tfo {

// What decides an accepted configuration line, and with it all of its JSON
// object after the text: the ten configuration fields, the line's form and
// the number of each side given by one.
using CaseKey = std::array<std::int32_t, 15>;

CaseKey case_key(const DecisionContext& context, const LineShape& shape);

// The JSON tails (write_case_tail) of configurations decided before. A file
// of cases names the same configurations again and again; each is then
// decided and put into words once. The tails take at most kBudget bytes,
// retired ones included, however many configurations a file has. Each key
// lives in one of a few slots after that of its hash. How often each
// configuration came lately is counted, halved from time to time so that
// old counts fade: where no tail is held for it, twice by its hash (a
// configuration came at most as often as the lower of the two tell); where
// one is, in the tail's own slot, whose count starts from that of the hash
// when the tail enters. Where a new tail finds no slot, it takes the place
// of the tail of the fewest counts among its slots, and where the budget
// has no room, tails make room in the order of a hand that goes round the
// table; either only where they came less often than the new one. A file of
// more configurations than the budget holds thus keeps those that repeat,
// and one that names each configuration once decides each once without
// turning the tails over.
//
// A forgotten tail is retired, not freed: its bytes stay where they are and
// count in the budget until release_retired, so that a view of it taken
// before stays valid until then, and so for the batches of lines that may
// still hold one while a later batch is offered. The hand keeps the tails held
// within kBudget - kRoom, so that the tails offered between two releases find
// room while those they replace are retired; one that finds that room taken
// waits for the next time it is offered.
//
// The facts that the probes and the hand read for each slot (its hash, and
// its count, which tells too whether it holds a tail) lie in arrays of
// their own, apart from the keys and the tails that only a matching hash
// leads to.
struct CaseMemo {
  static constexpr std::size_t kSlots = 32768;
  static constexpr std::size_t kProbes = 8;
  static constexpr std::size_t kBudget = std::size_t{13} << 20;
  static constexpr std::size_t kRoom = std::size_t{2} << 20;
  static constexpr std::size_t kCounts = std::size_t{1} << 18;
  static constexpr std::size_t kSweep = 64;  // slots the hand passes at most
  std::vector<std::uint32_t> hashes = std::vector<std::uint32_t>(kSlots);
  // Each slot's count of its configuration, at most kHottest; kNoTail
  // where the slot holds no tail.
  static constexpr std::uint8_t kHottest = 254;
  static constexpr std::uint8_t kNoTail = 255;
  std::vector<std::uint8_t> heat = std::vector<std::uint8_t>(kSlots, kNoTail);
  std::vector<CaseKey> keys = std::vector<CaseKey>(kSlots);
  std::vector<std::unique_ptr<char[]>> tails =
      std::vector<std::unique_ptr<char[]>>(kSlots);
  std::vector<std::uint32_t> sizes = std::vector<std::uint32_t>(kSlots);
  // The batch whose tails are offered now: the tails they make the memo
  // forget are retired under its number.
  std::uint64_t batch = 0;
  struct Retired {
    std::unique_ptr<char[]> bytes;
    std::size_t cost = 0;
    std::uint64_t batch = 0;
  };
  std::vector<Retired> retired;  // in the order retired
  std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(2 * kCounts);
  std::size_t counted = 0;  // configurations counted since the last halving
  // The bytes of the tails held and of those retired, their allocations'
  // own included.
  std::size_t held_bytes = 0;
  std::size_t retired_bytes = 0;
  std::size_t hand = 0;  // the slot where the next room is looked for
};

std::uint32_t case_hash(const CaseKey& key);

// Asks for the memory that remembered_tail reads for `hash` (its home slot's
// facts, key and tail, and the counts of the hash), so that a look-up made
// a line later finds it at hand. It changes nothing.
void fetch_slots_ahead(const CaseMemo& memo, std::uint32_t hash);

// The bytes of the tail held for `key` of hash `hash`, if one is; counts
// the key once. The view stays valid until the first release_retired after
// the tail is forgotten.
std::optional<std::string_view> remembered_tail(CaseMemo& memo,
                                                const CaseKey& key,
                                                std::uint32_t hash);

// Holds `tail` for `key`, where it has room or may take another's.
void remember_tail(CaseMemo& memo, const CaseKey& key, std::uint32_t hash,
                   std::string_view tail);

// Frees the tails retired under the batches before `batch` (all of them,
// by default): no view of them may be used after it.
void release_retired(CaseMemo& memo, std::uint64_t batch = UINT64_MAX);

}  // namespace tfo

#endif
