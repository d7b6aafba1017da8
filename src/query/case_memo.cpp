#include "query/case_memo.h"

#include <algorithm>

namespace tfo {
namespace {

// What an allocation costs beside its bytes.
constexpr std::size_t kAllocationCost = 16;

std::size_t home_of(std::uint32_t hash) {
  return (hash ^ (hash >> 15)) % CaseMemo::kSlots;
}

// Two counts for each hash, each shared with other hashes: a configuration
// came at most as often as the lower of its two tell.
std::size_t first_count(std::uint32_t hash) { return hash % CaseMemo::kCounts; }
std::size_t second_count(std::uint32_t hash) {
  return CaseMemo::kCounts + (hash * 0x9E3779B1u >> 14) % CaseMemo::kCounts;
}

std::uint8_t count_of(const CaseMemo& memo, std::uint32_t hash) {
  return std::min(memo.counts[first_count(hash)],
                  memo.counts[second_count(hash)]);
}

void count(CaseMemo& memo, std::uint32_t hash) {
  for (std::size_t at : {first_count(hash), second_count(hash)}) {
    if (memo.counts[at] < UINT8_MAX) ++memo.counts[at];
  }
  if (++memo.counted == CaseMemo::kCounts) {
    for (std::uint8_t& c : memo.counts) c = static_cast<std::uint8_t>(c / 2);
    memo.counted = 0;
  }
}

void forget(CaseMemo& memo, CaseMemo::Slot& slot) {
  memo.bytes -= slot.tail.capacity() + kAllocationCost;
  std::string().swap(slot.tail);
  slot.filled = false;
}

}  // namespace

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
    hash = (hash ^ static_cast<std::uint32_t>(field)) * 1099511628211u;
  }
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void next_memo_batch(CaseMemo& memo) { ++memo.batch; }

std::optional<std::string_view> remembered_tail(CaseMemo& memo,
                                                const CaseKey& key,
                                                std::uint32_t hash) {
  count(memo, hash);
  std::size_t home = home_of(hash);
  for (std::size_t probe = 0; probe < CaseMemo::kProbes; ++probe) {
    CaseMemo::Slot& slot = memo.slots[(home + probe) % CaseMemo::kSlots];
    if (slot.filled && slot.hash == hash && slot.key == key) {
      slot.pinned = memo.batch;
      return slot.tail;
    }
  }
  return std::nullopt;
}

void remember_tail(CaseMemo& memo, const CaseKey& key, std::uint32_t hash,
                   std::string_view tail) {
  std::size_t home = home_of(hash);
  CaseMemo::Slot* free_slot = nullptr;
  for (std::size_t probe = 0; probe < CaseMemo::kProbes; ++probe) {
    CaseMemo::Slot& slot = memo.slots[(home + probe) % CaseMemo::kSlots];
    if (!slot.filled) {
      free_slot = &slot;
      break;
    }
  }
  std::uint8_t times = count_of(memo, hash);
  if (free_slot == nullptr) {
    // The tail of the fewest counts among the slots gives way, if it came
    // less often.
    CaseMemo::Slot* rarest = nullptr;
    for (std::size_t probe = 0; probe < CaseMemo::kProbes; ++probe) {
      CaseMemo::Slot& slot = memo.slots[(home + probe) % CaseMemo::kSlots];
      if (slot.pinned == memo.batch) continue;
      if (rarest == nullptr ||
          count_of(memo, slot.hash) < count_of(memo, rarest->hash)) {
        rarest = &slot;
      }
    }
    if (rarest == nullptr || count_of(memo, rarest->hash) >= times) return;
    forget(memo, *rarest);
    free_slot = rarest;
  }
  // Room in the budget: tails that came less often give way, in the order
  // of a hand that goes round the table, a few slots each time.
  std::size_t cost = tail.size() + kAllocationCost;
  for (std::size_t step = 0; memo.bytes + cost > CaseMemo::kBudget; ++step) {
    if (step == CaseMemo::kSweep) return;
    CaseMemo::Slot& slot = memo.slots[memo.hand];
    memo.hand = (memo.hand + 1) % CaseMemo::kSlots;
    if (slot.filled && slot.pinned != memo.batch &&
        count_of(memo, slot.hash) < times) {
      forget(memo, slot);
    }
  }
  free_slot->key = key;
  free_slot->hash = hash;
  free_slot->filled = true;
  free_slot->tail.assign(tail);
  memo.bytes += free_slot->tail.capacity() + kAllocationCost;
}

}  // namespace tfo
