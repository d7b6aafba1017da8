/*
 * Keeps byte strings (tails) under a key of decision fields, in a hash table of fixed size with
 * open addressing. A caller builds the key, hashes it once and passes that hash to the prefetch,
 * the lookup and the insertion. Tails lie one after the other in a single block, and a slot holds
 * the offset and size of its own. Nothing is evicted or moved, so a view returned by a lookup
 * holds until the memo is freed.
 */
#include "query/case_memo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tfo {
namespace {

static_assert((CaseMemo::kSlots & (CaseMemo::kSlots - 1)) == 0,
              "slots wrap round by a mask");

std::size_t slot_after(std::size_t slot, std::size_t steps) {
  return (slot + steps) & (CaseMemo::kSlots - 1);
}

// The mask keeps only low bits, so higher bits are folded into them first; zero steps just applies
// the mask.
std::size_t home_of(std::uint32_t hash) {
  return slot_after(hash ^ (hash >> 15), 0);
}

// The least memory for tails worth a memo: where even this is refused, it
// admits nothing.
constexpr std::size_t kLeastBudget = std::size_t{64} * 1024;

}  // namespace

CaseMemo* make_case_memo(std::size_t budget) {
  // malloc, not new: a refusal is told by null, never by the handler of a
  // refused allocation.
  void* memory = std::malloc(sizeof(CaseMemo));
  if (memory == nullptr) return nullptr;
  auto* memo = new (memory) CaseMemo;
  // Size 0 marks a slot as free, and the slot's other fields are read only where the size is not
  // 0.
  std::fill(std::begin(memo->sizes), std::end(memo->sizes), 0);
  // Halves the request until one is granted: 256 KiB is tried, then 128, then 64, then no more.
  for (; budget >= kLeastBudget; budget /= 2) {
    memo->tails = static_cast<char*>(std::malloc(budget));
    if (memo->tails != nullptr) {
      memo->budget = budget;
      break;
    }
  }
  return memo;
}

void free_case_memo(CaseMemo* memo) {
  if (memo == nullptr) return;
  std::free(memo->tails);
  memo->~CaseMemo();
  std::free(memo);
}

// The flag before each number keeps an absent number (0, 0) apart from a present zero (1, 0).
CaseKey case_key(const DecisionContext& context, const LineShape& shape) {
  return {context.l_Type,
          context.l_ACS,
          context.l_SCS,
          context.l_MACS,
          context.l_OM,
          context.d_Type,
          context.d_ACS,
          context.d_SCS,
          context.d_MACS,
          context.d_OM,
          static_cast<std::int32_t>(shape.form),
          shape.l_number.has_value() ? 1 : 0,
          shape.l_number.value_or(0),
          shape.d_number.has_value() ? 1 : 0,
          shape.d_number.value_or(0)};
}

std::uint32_t case_hash(const CaseKey& key) {
  // FNV-1a over the fields.
  std::uint64_t hash = 14695981039346656037u;
  for (std::int32_t field : key) {
    // The cast stops sign extension: -1 enters as 0xFFFFFFFF, not as 64 set bits.
    hash = (hash ^ static_cast<std::uint32_t>(field)) * 1099511628211u;
  }
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void fetch_slots_ahead(const CaseMemo& memo, std::uint32_t hash) {
#if defined(__GNUC__)
  std::size_t home = home_of(hash);
  __builtin_prefetch(&memo.hashes[home]);
  __builtin_prefetch(&memo.sizes[home]);
  __builtin_prefetch(&memo.starts[home]);
  __builtin_prefetch(&memo.keys[home]);
#else
  (void)memo;
  (void)hash;
#endif
}

std::optional<std::string_view> remembered_tail(const CaseMemo& memo,
                                                const CaseKey& key,
                                                std::uint32_t hash) {
  std::size_t home = home_of(hash);
  for (std::size_t probe = 0; probe < CaseMemo::kProbes; ++probe) {
    std::size_t slot = slot_after(home, probe);
    // The slots are taken in the order of the probes: the first free one
    // ends the search.
    if (memo.sizes[slot] == 0) return std::nullopt;
    // Different keys can share a hash, so the key decides; the hash only spares most comparisons.
    if (memo.hashes[slot] == hash && memo.keys[slot] == key) {
      return std::string_view(memo.tails + memo.starts[slot], memo.sizes[slot]);
    }
  }
  return std::nullopt;
}

bool remember_tail(CaseMemo& memo, const CaseKey& key, std::uint32_t hash,
                   std::string_view tail) {
  // An empty tail would leave its slot looking free. With 100 bytes left, a tail of 100 fits and
  // one of 101 is refused.
  if (tail.empty() || memo.budget - memo.used < tail.size()) return false;
  std::size_t home = home_of(hash);
  for (std::size_t probe = 0; probe < CaseMemo::kProbes; ++probe) {
    std::size_t slot = slot_after(home, probe);
    if (memo.sizes[slot] != 0) {
      // Two batches may both have missed it before either offered it.
      if (memo.hashes[slot] == hash && memo.keys[slot] == key) return false;
      continue;
    }
    std::memcpy(memo.tails + memo.used, tail.data(), tail.size());
    memo.hashes[slot] = hash;
    memo.keys[slot] = key;
    memo.starts[slot] = static_cast<std::uint32_t>(memo.used);
    memo.sizes[slot] = static_cast<std::uint32_t>(tail.size());
    memo.used += tail.size();
    return true;
  }
  // Other keys hold every slot probed: the tail is not kept.
  return false;
}

}  // namespace tfo
