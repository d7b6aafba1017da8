// The changes that help most over a summary's distinct cases, with the
// lines each makes better and worse.

#include <algorithm>

#include "api/batch_summary.h"
#include "config/codec_names.h"

namespace tfo {
namespace {

SideConfig side_config(const DecisionContext& fields, Side which,
                       const std::optional<std::int32_t>& number) {
  DecisionContext copy = fields;
  SideFields side = side_fields(copy, which);
  SideConfig config;
  config.type = static_cast<Codec>(side.type);
  config.type_name = std::string(
      without_padding(kTypeNames[static_cast<std::size_t>(side.type)]));
  config.ACS = side.ACS;
  config.SCS = side.SCS;
  config.MACS = side.MACS;
  config.OM = side.OM != 0;
  config.given = number ? Given::number : Given::explicit_sets;
  config.number = number.value_or(-1);
  return config;
}

// The lines of the cases named, counted, and the first kFirstRefs of them
// in input order, from the first lines of each case.
RefList lines_of(const BatchSummary& summary,
                 const std::vector<std::size_t>& cases) {
  RefList list;
  std::vector<bool> named(summary.distinct.size(), false);
  for (std::size_t index : cases) {
    named[index] = true;
    list.count += summary.distinct[index].lines;
  }
  auto wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(list.count, kFirstRefs));
  for (const CaseRef& line : summary.case_refs) {
    if (list.first.size() == wanted) break;
    if (named[line.index]) list.first.push_back(line.ref);
  }
  return list;
}

}  // namespace

void find_summary_changes(BatchSummary& summary) {
  std::vector<BatchCase> cases;
  cases.reserve(summary.distinct.size());
  for (const SummaryCase& known : summary.distinct) {
    cases.push_back(
        {side_config(known.fields, Side::local, known.shape.l_number),
         side_config(known.fields, Side::distant, known.shape.d_number),
         known.outcome, known.lines});
  }
  HelpfulChanges found = helpful_changes(cases);
  summary.changes.clear();
  for (HelpfulChange& change : found.list) {
    RefList better = lines_of(summary, change.better_cases);
    RefList worse = lines_of(summary, change.worse_cases);
    summary.changes.push_back(
        {std::move(change), std::move(better), std::move(worse)});
  }
  summary.changes_bounded = found.bounded;
  summary.changes_bound = std::move(found.bound);
}

}  // namespace tfo
