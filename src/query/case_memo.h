#ifndef TFO_QUERY_CASE_MEMO_H
#define TFO_QUERY_CASE_MEMO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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
// decided and put into words once. The memo admits each tail offered while
// its budget has room and one of the kProbes slots after its hash's is
// free, and forgets none: its tails lie one after the other in one block
// taken when the memo is made, and a view of one stays valid as long as
// the memo. A file of more configurations than the budget holds keeps the
// first that came, and decides the others each time.
//
// The facts that the probes read for each slot (its hash, and its size,
// which tells too whether it holds a tail) lie in arrays of their own,
// apart from the keys that only a matching hash leads to.
struct CaseMemo {
  static constexpr std::size_t kSlots = 32768;
  static constexpr std::size_t kProbes = 8;
  static constexpr std::size_t kBudget = std::size_t{13} << 20;
  std::uint32_t hashes[kSlots];
  std::uint32_t sizes[kSlots];  // 0: no tail
  std::uint32_t starts[kSlots];
  CaseKey keys[kSlots];
  // The tails, `used` of `budget` bytes taken.
  char* tails = nullptr;
  std::size_t budget = 0;
  std::size_t used = 0;
};

// A memo of at most `budget` bytes of tails (kBudget by default), or less
// where the memory for them is refused (none at all: it then admits
// nothing); null where even the slots' memory is refused. Nothing throws.
CaseMemo* make_case_memo(std::size_t budget = CaseMemo::kBudget);
void free_case_memo(CaseMemo* memo);

std::uint32_t case_hash(const CaseKey& key);

// Asks for the memory that remembered_tail reads for `hash` (its home
// slot's facts and key), so that a look-up made a line later finds it at
// hand. It changes nothing.
void fetch_slots_ahead(const CaseMemo& memo, std::uint32_t hash);

// The bytes of the tail held for `key` of hash `hash`, if one is.
std::optional<std::string_view> remembered_tail(const CaseMemo& memo,
                                                const CaseKey& key,
                                                std::uint32_t hash);

// Holds `tail` for `key`, where the budget has room for it and a slot is
// free. Returns whether it was admitted.
bool remember_tail(CaseMemo& memo, const CaseKey& key, std::uint32_t hash,
                   std::string_view tail);

}  // namespace tfo

#endif
