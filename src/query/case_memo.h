#ifndef TFO_QUERY_CASE_MEMO_H
#define TFO_QUERY_CASE_MEMO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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
// decided and put into words once. The tails held take at most kBudget
// bytes, however many configurations a file has. Each key lives in one of
// a few slots after that of its hash. How often each configuration came
// lately is counted (twice, by its hash, halved from time to time so that old
// counts fade): where a new tail finds no slot, it takes the place of the
// tail of the fewest counts among its slots, and where the budget has no
// room, tails make room in the order of a hand that goes round the table;
// either only where they came less often than the new one. A file of more
// configurations than the budget holds thus keeps those that repeat, and one
// that names each configuration once decides each once without turning the
// tails over.
struct CaseMemo {
  struct Slot {
    CaseKey key{};
    std::uint32_t hash = 0;
    bool filled = false;
    std::uint32_t pinned = 0;  // the last batch that found the tail
    std::string tail;
  };
  static constexpr std::size_t kSlots = 32768;
  static constexpr std::size_t kProbes = 8;
  static constexpr std::size_t kBudget = std::size_t{16} << 20;
  static constexpr std::size_t kCounts = std::size_t{1} << 18;
  static constexpr std::size_t kSweep = 64;  // slots the hand passes at most
  std::vector<Slot> slots = std::vector<Slot>(kSlots);
  std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(2 * kCounts);
  std::size_t counted = 0;  // configurations counted since the last halving
  std::size_t bytes = 0;  // held by the tails, their allocations' own included
  std::size_t hand = 0;   // the slot where the next room is looked for
  // The batch of lines being looked up: the tails it found are pinned, and
  // none of them gives way to a new one until the next batch begins.
  std::uint32_t batch = 0;
};

std::uint32_t case_hash(const CaseKey& key);

// Begins the next batch of lookups: the tails found by the batch before
// may give way again.
void next_memo_batch(CaseMemo& memo);

// The tail held for `key` of hash `hash`, or none; counts the key once.
// Its bytes stay as they are until after the next batch begins.
std::optional<std::string_view> remembered_tail(CaseMemo& memo,
                                                const CaseKey& key,
                                                std::uint32_t hash);

// Holds `tail` for `key`, where it has room or may take the place of
// another that the batch did not find.
void remember_tail(CaseMemo& memo, const CaseKey& key, std::uint32_t hash,
                   std::string_view tail);

}  // namespace tfo

#endif
