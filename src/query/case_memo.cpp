#include "query/case_memo.h"

#include <algorithm>

namespace tfo {
namespace {

// What an allocation costs beside its bytes.
constexpr std::size_t kAllocationCost = 16;

static_assert((CaseMemo::kSlots & (CaseMemo::kSlots - 1)) == 0,
              "slots wrap round by a mask");

std::size_t slot_after(std::size_t slot, std::size_t steps) {
  return (slot + steps) & (CaseMemo::kSlots - 1);
}

std::size_t home_of(std::uint32_t hash) {
  return slot_after(hash ^ (hash >> 15), 0);
}

// The two counts of a hash, each shared with other hashes.
std::size_t first_count(std::uint32_t hash) { return hash % CaseMemo::kCounts; }
std::size_t second_count(std::uint32_t hash) {
  return CaseMemo::kCounts + (hash * 0x9E3779B1u >> 14) % CaseMemo::kCounts;
}

std::uint8_t count_of(const CaseMemo& memo, std::uint32_t hash) {
  return std::min(memo.counts[first_count(hash)],
                  memo.counts[second_count(hash)]);
}

// Every kCounts look-ups, all counts are halved.
void age(CaseMemo& memo) {
  if (++memo.counted != CaseMemo::kCounts) return;
  for (std::uint8_t& c : memo.counts) c = static_cast<std::uint8_t>(c / 2);
  for (std::uint8_t& c : memo.heat) {
    if (c != CaseMemo::kNoTail) c = static_cast<std::uint8_t>(c / 2);
  }
  memo.counted = 0;
}

void count(CaseMemo& memo, std::uint32_t hash) {
  for (std::size_t at : {first_count(hash), second_count(hash)}) {
    if (memo.counts[at] < UINT8_MAX) ++memo.counts[at];
  }
}

std::size_t cost_of(std::size_t size) { return size + kAllocationCost; }

void forget(CaseMemo& memo, std::size_t slot) {
  std::size_t cost = cost_of(memo.sizes[slot]);
  memo.held_bytes -= cost;
  memo.retired_bytes += cost;
  memo.retired.push_back({std::move(memo.tails[slot]), cost, memo.batch});
  memo.heat[slot] = CaseMemo::kNoTail;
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

void fetch_slots_ahead(const CaseMemo& memo, std::uint32_t hash) {
#if defined(__GNUC__)
  std::size_t home = home_of(hash);
  __builtin_prefetch(&memo.hashes[home]);
  __builtin_prefetch(&memo.heat[home]);
  __builtin_prefetch(&memo.keys[home]);
  __builtin_prefetch(&memo.tails[home]);
  __builtin_prefetch(&memo.sizes[home]);
  __builtin_prefetch(&memo.counts[first_count(hash)]);
  __builtin_prefetch(&memo.counts[second_count(hash)]);
#else
  (void)memo;
  (void)hash;
#endif
}

std::optional<std::string_view> remembered_tail(CaseMemo& memo,
                                                const CaseKey& key,
                                                std::uint32_t hash) {
  age(memo);
  std::size_t home = home_of(hash);
  for (std::size_t probe = 0; probe < CaseMemo::kProbes; ++probe) {
    std::size_t slot = slot_after(home, probe);
    if (memo.hashes[slot] == hash && memo.heat[slot] != CaseMemo::kNoTail &&
        memo.keys[slot] == key) {
      if (memo.heat[slot] < CaseMemo::kHottest) ++memo.heat[slot];
      return std::string_view(memo.tails[slot].get(), memo.sizes[slot]);
    }
  }
  // Only a key that is not held is counted by its hash: a tail held
  // counts in its slot.
  count(memo, hash);
  return std::nullopt;
}

void remember_tail(CaseMemo& memo, const CaseKey& key, std::uint32_t hash,
                   std::string_view tail) {
  std::size_t home = home_of(hash);
  std::size_t chosen = CaseMemo::kSlots;
  for (std::size_t probe = 0; probe < CaseMemo::kProbes; ++probe) {
    std::size_t slot = slot_after(home, probe);
    if (memo.heat[slot] == CaseMemo::kNoTail) {
      chosen = slot;
      break;
    }
  }
  std::uint8_t times = count_of(memo, hash);
  if (chosen == CaseMemo::kSlots) {
    // The tail of the fewest counts among the slots gives way, if it came
    // less often.
    chosen = home;
    for (std::size_t probe = 1; probe < CaseMemo::kProbes; ++probe) {
      std::size_t slot = slot_after(home, probe);
      if (memo.heat[slot] < memo.heat[chosen]) chosen = slot;
    }
    if (memo.heat[chosen] >= times) return;
    forget(memo, chosen);
  }
  // Room in the budget: tails that came less often give way, in the order
  // of a hand that goes round the table, a few slots each time.
  std::size_t cost = cost_of(tail.size());
  for (std::size_t step = 0;
       memo.held_bytes + cost > CaseMemo::kBudget - CaseMemo::kRoom; ++step) {
    if (step == CaseMemo::kSweep) return;
    std::size_t slot = memo.hand;
    memo.hand = slot_after(slot, 1);
    // A slot without a tail has no count below any.
    if (memo.heat[slot] < times) forget(memo, slot);
  }
  // Where retired tails still take the room, this one waits for the next
  // time it is offered.
  if (memo.held_bytes + memo.retired_bytes + cost > CaseMemo::kBudget) return;
  memo.hashes[chosen] = hash;
  memo.heat[chosen] = std::min(times, CaseMemo::kHottest);
  memo.keys[chosen] = key;
  memo.tails[chosen] = std::unique_ptr<char[]>(new char[tail.size()]);
  std::copy(tail.begin(), tail.end(), memo.tails[chosen].get());
  memo.sizes[chosen] = static_cast<std::uint32_t>(tail.size());
  memo.held_bytes += cost;
}

void release_retired(CaseMemo& memo, std::uint64_t batch) {
  auto kept = std::find_if(
      memo.retired.begin(), memo.retired.end(),
      [batch](const CaseMemo::Retired& tail) { return tail.batch >= batch; });
  for (auto it = memo.retired.begin(); it != kept; ++it) {
    memo.retired_bytes -= it->cost;
  }
  memo.retired.erase(memo.retired.begin(), kept);
}

}  // namespace tfo
