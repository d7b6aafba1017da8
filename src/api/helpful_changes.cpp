#include "api/helpful_changes.h"

#include <algorithm>
#include <memory>

#include "api/best_candidates.h"
#include "api/config_line.h"
#include "api/memory_sink.h"
#include "api/short_configs.h"
#include "api/side_variants.h"
#include "api/type_variants.h"
#include "decision/decide_tfo.h"

namespace tfo {
namespace {

Side other_side(Side which) {
  return which == Side::local ? Side::distant : Side::local;
}

const SideConfig& config_of(const BatchCase& batch_case, Side which) {
  return which == Side::local ? batch_case.local : batch_case.distant;
}

// The other side of one distinct case, as the decision takes it.
struct Partner {
  SideRecord record;
  Outcome outcome = Outcome::not_possible;
  std::uint64_t lines = 0;
  std::size_t index = 0;  // of the case in the batch
};

// The partners of `config`, the most frequent first (ties: in the order of
// the batch).
std::vector<Partner> partners_of(std::span<const BatchCase> cases,
                                 const ConfigCases& config) {
  const Side which = other_side(config.side);
  std::vector<Partner> partners;
  partners.reserve(config.cases.size());
  for (std::size_t index : config.cases) {
    Partner partner{{}, cases[index].outcome, cases[index].lines, index};
    take_side(config_of(cases[index], which), which, partner.record);
    partners.push_back(partner);
  }
  std::stable_sort(
      partners.begin(), partners.end(),
      [](const Partner& a, const Partner& b) { return a.lines > b.lines; });
  return partners;
}

// Every configuration the suggestion search tries for the side alone, in
// its order: within the codec type, then with another type.
struct Candidates {
  std::vector<SideVariant> list;
  std::size_t within_type = 0;  // how many of them keep the codec type
};

// A distant side given explicitly may stand beside local sides given by
// number and beside explicit ones. A line of two explicit sides has no form
// for a distant side by number, so the distant side's candidates are written
// out as explicit sets unless every line it stands on gives the local side
// by number: a replacement must be a line the console takes wherever the
// configuration stands. A local side, and a distant side given by number
// (which stands beside numbers alone), take numbers on every line.
Candidates candidates_of(std::span<const BatchCase> cases,
                         const ConfigCases& config, const SideConfig& own) {
  bool numbered_local = true;
  if (config.side == Side::distant) {
    for (std::size_t index : config.cases) {
      if (cases[index].local.given != Given::number) numbered_local = false;
    }
  }
  Candidates candidates;
  candidates.list = side_variants(own, config.side);
  candidates.within_type = candidates.list.size();
  std::vector<SideVariant> types =
      type_variants(own, config.side, numbered_local);
  candidates.list.insert(candidates.list.end(),
                         std::make_move_iterator(types.begin()),
                         std::make_move_iterator(types.end()));
  return candidates;
}

Outcome decide(Side which, const SideRecord& side, const SideRecord& partner,
               Output& discard) {
  DecisionContext context;
  put_side(context, which, side);
  put_side(context, other_side(which), partner);
  return verdict_entry(decide_TFO(context, discard)).outcome;
}

// What a candidate does to the case lines judged.
struct Tally {
  std::uint64_t better = 0;
  std::uint64_t worse = 0;
};

// What a candidate may still better from each judged partner on: the case
// lines short of immediate TFO from there to the end.
std::vector<std::uint64_t> short_from(std::span<const Partner> partners) {
  std::vector<std::uint64_t> rest(partners.size() + 1, 0);
  for (std::size_t i = partners.size(); i-- > 0;) {
    rest[i] = rest[i + 1];
    if (partners[i].outcome != Outcome::immediate) {
      rest[i] += partners[i].lines;
    }
  }
  return rest;
}

// Judges `candidate` against the `partners` into `tally`, and gives up as
// soon as it cannot win over `best` however the rest turn out: where it
// could no longer better as many lines, or only as many with more already
// made worse. Returns false where it gave up.
bool judge(Side which, const SideRecord& candidate,
           std::span<const Partner> partners,
           std::span<const std::uint64_t> short_rest, const Tally& best,
           Output& discard, Tally& tally) {
  for (std::size_t i = 0; i < partners.size(); ++i) {
    const std::uint64_t reach = tally.better + short_rest[i];
    if (reach < best.better ||
        (reach == best.better && tally.worse > best.worse)) {
      return false;
    }
    const Partner& partner = partners[i];
    const Outcome outcome = decide(which, candidate, partner.record, discard);
    if (outcome < partner.outcome) tally.better += partner.lines;
    if (outcome > partner.outcome) tally.worse += partner.lines;
  }
  return true;
}

// Whether candidate `a` wins over `b`: more case lines made better, then
// fewer made worse, then the suggestion search's order among changes of
// the same outcome.
bool wins_over(const Tally& a, const Candidate& a_rank, const Tally& b,
               const Candidate& b_rank) {
  if (a.better != b.better) return a.better > b.better;
  if (a.worse != b.worse) return a.worse < b.worse;
  return ranks_before(a_rank, b_rank);
}

Candidate rank_of(const Candidates& candidates, std::size_t k) {
  Candidate rank;
  rank.outcome = Outcome::immediate;
  rank.other_type = k >= candidates.within_type;
  rank.changes = candidates.list[k].change.count;
  rank.order = static_cast<std::uint32_t>(k);
  return rank;
}

// The replacement's effect on every case the configuration takes part in.
void count_replacement(HelpfulChange& change, Side which,
                       const SideRecord& replacement,
                       std::span<const Partner> partners, Output& discard) {
  change.after = {};
  for (const Partner& partner : partners) {
    const Outcome outcome = decide(which, replacement, partner.record, discard);
    change.after[static_cast<std::size_t>(outcome)] += partner.lines;
    if (outcome < partner.outcome) {
      change.better += partner.lines;
      change.better_cases.push_back(partner.index);
    }
    if (outcome > partner.outcome) {
      change.worse += partner.lines;
      change.worse_cases.push_back(partner.index);
    }
  }
  std::sort(change.better_cases.begin(), change.better_cases.end());
  std::sort(change.worse_cases.begin(), change.worse_cases.end());
}

// How many of `distinct` cases the `candidates` may be judged over.
// `decisions`: the most that may be spent.
std::size_t cases_to_judge(std::size_t candidates, std::size_t distinct,
                           std::size_t decisions) {
  if (candidates == 0 || distinct <= decisions / candidates) return distinct;
  return std::max<std::size_t>(1, decisions / candidates);
}

HelpfulChange best_change(std::span<const BatchCase> cases,
                          const ConfigCases& config, std::size_t decisions,
                          Output& discard) {
  HelpfulChange change;
  change.side = config.side;
  change.config = config_of(cases[config.first], config.side);
  change.cases = config.lines;
  change.short_of_immediate = config.short_lines;
  change.before = config.before;
  change.after = config.before;
  change.distinct = config.cases.size();

  const std::vector<Partner> partners = partners_of(cases, config);
  const Candidates candidates = candidates_of(cases, config, change.config);
  change.judged =
      cases_to_judge(candidates.list.size(), partners.size(), decisions);
  const std::span<const Partner> judged(partners.data(), change.judged);

  const std::vector<std::uint64_t> short_rest = short_from(judged);
  Tally best;
  std::size_t winner = candidates.list.size();
  for (std::size_t k = 0; k < candidates.list.size(); ++k) {
    Tally tally;
    if (!judge(config.side, candidates.list[k].record, judged, short_rest, best,
               discard, tally) ||
        tally.better == 0) {
      continue;
    }
    if (winner == candidates.list.size() ||
        wins_over(tally, rank_of(candidates, k), best,
                  rank_of(candidates, winner))) {
      best = tally;
      winner = k;
    }
  }
  if (winner == candidates.list.size()) return change;
  const SideVariant& replacement = candidates.list[winner];
  change.found = true;
  change.replacement = replacement.config;
  change.change = replacement.change.text;
  count_replacement(change, config.side, replacement.record, partners, discard);
  return change;
}

// `n` with its thousands grouped: "12,345".
std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) {
    digits.insert(at - 3, 1, ',');
  }
  return digits;
}

// Which configurations' candidates were judged over fewer cases than they
// take part in, in words: "candidates judged within 2,000,000 decisions for
// each configuration, the most frequent distinct cases first: 3,412 of
// 20,000 for local UMTS_AMR ---xxxxx xxxxxxxx 8 y; ...".
std::string bound_words(const std::vector<HelpfulChange>& list,
                        std::size_t decisions) {
  std::string words;
  for (const HelpfulChange& change : list) {
    if (change.judged == change.distinct) continue;
    words += words.empty() ? "" : "; ";
    words += grouped(change.judged);
    words += " of ";
    words += grouped(change.distinct);
    words += " for ";
    words += side_name(change.side);
    words += ' ';
    words += side_text(change.config);
  }
  if (words.empty()) return words;
  return "candidates judged within " + grouped(decisions) +
         " decisions for each configuration, the most frequent distinct "
         "cases first: " +
         words;
}

}  // namespace

HelpfulChanges helpful_changes(std::span<const BatchCase> cases,
                               std::size_t top, std::size_t decisions) {
  HelpfulChanges changes;
  const std::unique_ptr<Output> discard = discarding_output();
  for (const ConfigCases& config : short_configs(cases, top)) {
    changes.list.push_back(best_change(cases, config, decisions, *discard));
  }
  changes.bound = bound_words(changes.list, decisions);
  changes.bounded = !changes.bound.empty();
  return changes;
}

}  // namespace tfo
