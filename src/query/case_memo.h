#ifndef TFO_QUERY_CASE_MEMO_H
#define TFO_QUERY_CASE_MEMO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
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
// decided and put into words once. A table of fixed size, each key in one
// of a few slots after that of its hash; where all of them hold others, it
// takes the first. Room for the some 40,000 distinct cases of a large file
// as people write them: a table smaller than its cases takes turns and
// decides each again and again.
struct CaseMemo {
  struct Slot {
    bool filled = false;
    CaseKey key{};
    std::string tail;
  };
  static constexpr std::size_t kSlots = 65536;
  static constexpr std::size_t kProbes = 8;
  std::vector<Slot> slots = std::vector<Slot>(kSlots);
};

// The slot of `key`: the one that holds its tail if any does, else the one
// to fill with it.
CaseMemo::Slot& memo_slot(CaseMemo& memo, const CaseKey& key);

}  // namespace tfo

#endif
