#ifndef TFO_API_SUMMARY_ORDER_H
#define TFO_API_SUMMARY_ORDER_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "api/batch_summary.h"

namespace tfo {

// The orders the summary is shown in, the same in every form of it.

// The verdicts that occur, most case lines first, ties in Verdict's order.
std::vector<Verdict> verdicts_by_lines(const BatchSummary& summary);

// The rejection messages (indexes into by_message), most lines first, ties
// by first occurrence.
std::vector<std::size_t> messages_by_lines(const BatchSummary& summary);

// The codec-type pairs that occur (indexes into by_type_pair: local type
// times kCodecTypeCount plus distant type), in the order of the types.
std::vector<std::size_t> type_pairs_met(const BatchSummary& summary);

// A codec type's name as the console prints it, unpadded.
std::string_view type_name(std::size_t type);

}  // namespace tfo

#endif
