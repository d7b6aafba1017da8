#include "query/case_memo.h"

namespace tfo {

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

CaseMemo::Slot& memo_slot(CaseMemo& memo, const CaseKey& key) {
  // FNV-1a over the fields.
  std::uint64_t hash = 14695981039346656037u;
  for (std::int32_t field : key) {
    hash = (hash ^ static_cast<std::uint32_t>(field)) * 1099511628211u;
  }
  // The slot of the hash or one of the next few: the one holding the key,
  // else the first empty one, else the slot of the hash itself.
  std::size_t home = (hash ^ (hash >> 29)) % memo.slots.size();
  for (std::size_t probe = 0; probe < CaseMemo::kProbes; ++probe) {
    CaseMemo::Slot& slot = memo.slots[(home + probe) % memo.slots.size()];
    if (!slot.filled || slot.key == key) return slot;
  }
  return memo.slots[home];
}

}  // namespace tfo
