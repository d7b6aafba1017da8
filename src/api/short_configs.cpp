/*
 * Ranks a batch's side configurations by their case lines short of immediate TFO. One pass gives
 * each distinct configuration a slot, adds up its counts and notes the slot of both sides of every
 * case. The slots with short lines are then sorted as far as the limit, and a second pass over the
 * notes lists cases for the kept ones only.
 */
#include "api/short_configs.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "api/side_key.h"

namespace tfo {
namespace {

constexpr std::array<Side, 2> kSides = {Side::local, Side::distant};

const SideConfig& config_of(const BatchCase& batch_case, Side which) {
  return which == Side::local ? batch_case.local : batch_case.distant;
}

}  // namespace

std::vector<ConfigCases> short_configs(std::span<const BatchCase> cases,
                                       std::size_t top) {
  // Every configuration's counts, in the order met.
  std::vector<ConfigCases> met;
  std::unordered_map<std::uint64_t, std::size_t> slot_of;
  slot_of.reserve(cases.size());
  std::vector<std::size_t> slots(cases.size() * 2);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const BatchCase& batch_case = cases[i];
    for (Side which : kSides) {
      // A new key gets the index that the push_back below fills, so slots and positions in `met`
      // stay equal.
      const auto [at, added] = slot_of.try_emplace(
          side_key(which, config_of(batch_case, which)), met.size());
      if (added) met.push_back({which, i, 0, 0, {}, {}});
      ConfigCases& config = met[at->second];
      config.lines += batch_case.lines;
      if (batch_case.outcome != Outcome::immediate) {
        config.short_lines += batch_case.lines;
      }
      config.before[static_cast<std::size_t>(batch_case.outcome)] +=
          batch_case.lines;
      slots[i * 2 + (which == Side::local ? 0 : 1)] = at->second;
    }
  }
  std::vector<std::size_t> order;
  for (std::size_t slot = 0; slot < met.size(); ++slot) {
    if (met[slot].short_lines > 0) order.push_back(slot);
  }
  const std::size_t kept = std::min(top, order.size());
  const auto kept_end = order.begin() + static_cast<std::ptrdiff_t>(kept);
  std::partial_sort(order.begin(), kept_end, order.end(),
                    [&](std::size_t a, std::size_t b) {
                      if (met[a].short_lines != met[b].short_lines) {
                        return met[a].short_lines > met[b].short_lines;
                      }
                      // Slots are numbered in the order met; partial_sort is not stable, so ties
                      // need this.
                      return a < b;
                    });
  order.resize(kept);
  // The cases of those kept, in the order of the batch.
  std::vector<std::size_t> rank_of(met.size(), kept);
  for (std::size_t rank = 0; rank < kept; ++rank) rank_of[order[rank]] = rank;
  std::vector<ConfigCases> result;
  result.reserve(kept);
  for (std::size_t slot : order) result.push_back(std::move(met[slot]));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // A rank equal to `kept` marks a configuration that was cut.
    const std::size_t rank = rank_of[slots[i]];
    // Entry 7 is the distant side of case 3, as 7 / 2 = 3; rising `i` keeps the indexes ascending.
    if (rank < kept) result[rank].cases.push_back(i / 2);
  }
  return result;
}

}  // namespace tfo
