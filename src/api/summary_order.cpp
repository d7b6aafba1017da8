/*
 * Works out which verdicts, messages and codec-type pairs a summary shows and in what order,
 * handing back values or indexes and leaving the summary untouched.
 */
#include "api/summary_order.h"

#include <algorithm>

#include "config/codec_names.h"

namespace tfo {

std::vector<Verdict> verdicts_by_lines(const BatchSummary& summary) {
  std::vector<Verdict> verdicts;
  for (std::size_t i = 0; i < kVerdictCount; ++i) {
    if (summary.by_verdict[i].count > 0)
      verdicts.push_back(static_cast<Verdict>(i));
  }
  // The list starts in Verdict's order and the sort is stable, so equal counts keep it: counts 4,
  // 9, 4 come out as second, first, third.
  std::stable_sort(verdicts.begin(), verdicts.end(), [&](Verdict a, Verdict b) {
    return summary.by_verdict[static_cast<std::size_t>(a)].count >
           summary.by_verdict[static_cast<std::size_t>(b)].count;
  });
  return verdicts;
}

std::vector<std::size_t> messages_by_lines(const BatchSummary& summary) {
  std::vector<std::size_t> messages(summary.by_message.size());
  // Every message is kept, with no test for a count of 0.
  for (std::size_t i = 0; i < messages.size(); ++i) messages[i] = i;
  std::stable_sort(messages.begin(), messages.end(),
                   [&](std::size_t a, std::size_t b) {
                     return summary.by_message[a].lines.count >
                            summary.by_message[b].lines.count;
                   });
  return messages;
}

std::vector<std::size_t> type_pairs_met(const BatchSummary& summary) {
  std::vector<std::size_t> pairs;
  for (std::size_t i = 0; i < summary.by_type_pair.size(); ++i) {
    if (summary.by_type_pair[i].lines.count > 0) pairs.push_back(i);
  }
  return pairs;
}

// Nothing checks the index, so it must lie within kTypeNames.
std::string_view type_name(std::size_t type) {
  return without_padding(kTypeNames[type]);
}

}  // namespace tfo
