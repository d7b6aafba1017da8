// The explanation held to the decision: for every verdict at least one case
// whose steps are the branch the decision takes, whose words name the sets
// and checks of that branch, and whose last step names the verdict the
// console prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decision_expectations.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

using enum StepKind;

}  // namespace

// Failures name the steps by number.
void PrintTo(StepKind kind, std::ostream* os) { *os << static_cast<int>(kind); }

namespace {

// The steps every narrow-band and single-mode case begins with.
std::vector<StepKind> common_sets_then(std::vector<StepKind> rest) {
  // The first test compares the whole list of kinds, so the order here counts and a step that the
  // decision adds or leaves out fails the row. With {unchanged_common_modes, same_acs, verdict} as
  // the rest, the row expects eight kinds.
  std::vector<StepKind> kinds = {branch, common_scs, common_macs, immediate_acs,
                                 om_flags};
  kinds.insert(kinds.end(), rest.begin(), rest.end());
  return kinds;
}

// Adaptive wideband rows begin with these four steps; here the common ACS comes before cSCS, the
// other way round from the narrow-band list. The fixed wideband row spells out its own three kinds
// instead, as none of these checks but the branch is recorded there.
std::vector<StepKind> wideband_then(std::vector<StepKind> rest) {
  std::vector<StepKind> kinds = {branch, wideband_common_acs, common_scs,
                                 wideband_above_base};
  kinds.insert(kinds.end(), rest.begin(), rest.end());
  return kinds;
}

// One row serves three tests: the comparison with the decision, the check that no verdict lacks a
// case, and the count of deciding steps. A changed row has to hold in all of them.
struct ExplainedCase {
  // Goes to decide_case as it stands, so it carries no line feed, which decide_case rejects, and
  // stays within kMaxLineLength.
  const char* line;
  Verdict verdict;
  // Compared with `choice` of the first step, which holds the branch as an integer.
  Branch taken;
  // The full sequence from the branch step to the verdict step, both included; it is compared for
  // equality, not searched.
  std::vector<StepKind> kinds;
  // Words that lines of the explanation hold, in this order.
  std::vector<std::string> says;
};

// Each verdict up to single_mode_no_mode needs at least one row, or EveryVerdictHasACase fails.
// Within a row the phrases of `says` follow the order of the explanation's lines, because the
// search for them moves forward and does not go back. Where the same words could stand in an
// earlier line, the phrase has to be long enough to pick out the one meant.
const std::vector<ExplainedCase> kCases = {
    {"GSM_EFR 1 GSM_EFR 1",
     Verdict::gsm_immediate,
     Branch::identical_gsm,
     {branch, verdict},
     {"GSM_EFR against GSM_EFR: the same GSM codec on both sides"}},
    {"UMTS_AMR 1 FR_AMR 1",
     Verdict::not_possible,
     Branch::not_possible,
     {branch, verdict},
     {"UMTS_AMR against FR_AMR: no TFO between these codec types"}},
    {"FR_AMR-WB 0 UMTS_AMR-WB 5",
     Verdict::wideband_no_modification,
     Branch::fixed_wideband,
     {branch, wideband_base_modes, verdict},
     {"iACS, cSCS and oACS: 12.65 8.85 6.60"}},
    // Adaptive wideband pairs: a common mode above 12.65, then by OM.
    {"OFR_AMR-WB 2 UMTS_AMR-WB 3",
     Verdict::wideband_no_modification,
     Branch::adaptive_wideband,
     wideband_then({wideband_oacs, verdict}),
     {"immediate common ACS (iACS): 15.85 12.65 8.85 6.60",
      "iACS holds a mode above 12.65",
      "optimised ACS (oACS): 15.85 12.65 8.85 6.60"}},
    {"OFR_AMR-WB 2 UMTS_AMR-WB 4",
     Verdict::wideband_no_modification,
     Branch::adaptive_wideband,
     wideband_then({om_flags, wideband_oacs, verdict}),
     {"iACS holds no mode above 12.65",
      "OM: local n, distant n: neither side may modify",
      "optimised ACS (oACS): 12.65 8.85 6.60"}},
    {"OFR_AMR-WB 1 UMTS_AMR-WB 0",
     Verdict::wideband_modify_local,
     Branch::adaptive_wideband,
     wideband_then({om_flags, wideband_oacs, verdict}),
     {"OM: local y, distant n: only the local side may modify; it takes the "
      "distant ACS"}},
    {"OFR_AMR-WB 0 OFR_AMR-WB 1",
     Verdict::wideband_modify_distant,
     Branch::adaptive_wideband,
     wideband_then({om_flags, wideband_oacs, verdict}),
     {"only the distant side may modify"}},
    {"OFR_AMR-WB 3 UMTS_AMR-WB 5",
     Verdict::wideband_modify_local,
     Branch::adaptive_wideband,
     wideband_then({om_flags, wideband_greater_acs, wideband_oacs, verdict}),
     {"common SCS (cSCS): 23.85 15.85 12.65 8.85 6.60",
      "the distant ACS 23.85 12.65 8.85 6.60 is the greater, so the local "
      "side modifies",
      "optimised ACS (oACS): 23.85 12.65 8.85 6.60"}},
    {"UMTS_AMR-WB 5 OFR_AMR-WB 3",
     Verdict::wideband_modify_distant,
     Branch::adaptive_wideband,
     wideband_then({om_flags, wideband_greater_acs, wideband_oacs, verdict}),
     {"the local ACS 23.85 12.65 8.85 6.60 is the greater, so the distant "
      "side modifies"}},
    {"OFR_AMR-WB 1 UMTS_AMR-WB 1",
     Verdict::wideband_no_modification,
     Branch::adaptive_wideband,
     wideband_then({om_flags, wideband_greater_acs, wideband_oacs, verdict}),
     {"both sides may modify and their ACS are equal"}},
    // Narrow-band pairs, neither side modifying.
    {"FR_AMR 1 FR_AMR 1",
     Verdict::same_acs,
     Branch::narrow_band,
     common_sets_then({unchanged_common_modes, same_acs, verdict}),
     {"common SCS (cSCS): 12.2 7.40 5.90 4.75",
      "OM: local n, distant n: neither side may modify",
      "the local and the distant ACS are equal, 12.2 7.40 5.90 4.75"}},
    {"FR_AMR 12 HR_AMR 10",
     Verdict::fr_hr_matching,
     Branch::narrow_band,
     common_sets_then({unchanged_common_modes, same_acs, acceptable,
                       fr_hr_matching, verdict}),
     {"FR_AMR against HR_AMR: a narrow-band AMR pair",
      "common SCS (cSCS): 6.70 5.90 4.75 (local SCS 10.2 6.70 5.90 4.75, "
      "distant SCS 7.40 6.70 5.90 4.75)",
      "common MACS (c_MACS): 4", "immediate common ACS (iACS): 6.70 5.90 4.75",
      "the local ACS 10.2 6.70 5.90 4.75 and the distant ACS 7.40 6.70 5.90 "
      "4.75 differ",
      "iACS 6.70 5.90 4.75 is acceptable to both sides: its lowest mode 4.75 "
      "is at most 5.90, the highest that the lowest mode may be with an "
      "HR_AMR side, so that the ACS keeps a mode robust enough for poor radio "
      "conditions on the half-rate channel",
      "FR-HR matching holds"}},
    {"FR_AMR 0 FR_AMR 2",
     Verdict::various_reasons,
     Branch::narrow_band,
     common_sets_then({unchanged_common_modes, trimmed, same_acs,
                       fr_hr_matching, acceptable, verdict}),
     {"common SCS (cSCS): none", "immediate common ACS (iACS): none",
      "FR-HR matching does not apply", "oACS is empty"}},
    {"FR_AMR 1 FR_AMR ---x-x-x ---x-x-x 3 n",
     Verdict::immediate_on_iACS,
     Branch::narrow_band,
     common_sets_then({unchanged_common_modes, same_acs, fr_hr_matching,
                       acceptable, same_iacs_oacs, verdict}),
     {"common MACS (c_MACS): 3, the smaller of the local MACS 4 and the "
      "distant MACS 3",
      "oACS 7.40 5.90 4.75 is acceptable to both sides",
      "oACS equals iACS, 7.40 5.90 4.75"}},
    // One side adapting.
    {"FR_AMR 1 FR_AMR ---x-x-- xxxxxxxx 2 y",
     Verdict::mismatch_resolution,
     Branch::narrow_band,
     common_sets_then({adapting_candidate, trimmed, same_acs, fr_hr_matching,
                       acceptable, verdict}),
     {"OM: local n, distant y: only the distant side may modify",
      "the distant SCS 12.2 10.2 7.95 7.40 6.70 5.90 5.15 4.75 holds 12.2 "
      "7.40 5.90 4.75 of the local ACS 12.2 7.40 5.90 4.75, not a lower part "
      "of it with at most 2 modes",
      "gives oACS 5.90 4.75",
      "oACS 5.90 4.75 is not acceptable to both sides: its lowest mode 4.75 "
      "is at most 7.40, the highest that the lowest mode may be, so that the "
      "ACS keeps a mode robust enough for poor radio conditions; its highest "
      "mode 5.90 is below 6.70, one mode below the lower of the two ACS' "
      "highest modes"}},

    {"FR_AMR x------x xxxxxxxx 2 y FR_AMR x----x-- x----x-- 2 n",
     Verdict::change_to_oACS,
     Branch::narrow_band,
     common_sets_then({adapting_candidate, same_acs, fr_hr_matching, acceptable,
                       same_iacs_oacs, lower_part, verdict}),
     {"immediate common ACS (iACS): none",
      "holds 12.2 5.90 of the distant ACS 12.2 5.90, a lower part of it",
      "iACS none is not a lower part of oACS 12.2 5.90"}},
    // Both sides adapting: the selection without and with an HR_AMR side.
    {"FR_AMR 11 FR_AMR 13",
     Verdict::optimisation_to_oACS,
     Branch::narrow_band,
     common_sets_then({selection, same_acs, fr_hr_matching, acceptable,
                       same_iacs_oacs, lower_part, verdict}),
     {"rules for pairs without an HR_AMR side",
      "both sides adapt: oACS 10.2 6.70 5.90 4.75 of cSCS 12.2 10.2 7.95 "
      "7.40 6.70 5.90 4.75 with at most 4 modes",
      "iACS 6.70 5.90 4.75 is the lower part of oACS 10.2 6.70 5.90 4.75"}},
    {"FR_AMR ---x-x-x ---x-xxx 3 y FR_AMR ------xx ---x-xxx 3 y",
     Verdict::optimisation_to_oACS,
     Branch::narrow_band,
     common_sets_then({selection, same_acs, fr_hr_matching, acceptable,
                       same_iacs_oacs, lower_part, verdict}),
     {"both sides adapt: oACS 7.40 5.90 4.75 of cSCS 7.40 5.90 5.15 4.75 "
      "with at most 3 modes: dropped 5.15 beside 4.75; then the 3 modes left "
      "fit: 7.40 5.90 4.75"}},
    {"UMTS_AMR_2 xxxx---- xxxxxxxx 4 y UMTS_AMR_2 xx-x---- xxxx-x-x 4 y",
     Verdict::change_to_oACS,
     Branch::narrow_band,
     common_sets_then({selection, same_acs, fr_hr_matching, acceptable,
                       same_iacs_oacs, lower_part, verdict}),
     {"both sides adapt: oACS 10.2 7.40 5.90 4.75 of cSCS 12.2 10.2 7.95 "
      "7.40 5.90 4.75 with at most 4 modes: dropped 12.2 beside 10.2, 7.95 "
      "beside 7.40 and 12.2 or 10.2; then the 4 modes left fit: 10.2 7.40 "
      "5.90 4.75"}},
    {"HR_AMR ---x-x-x --xxxxxx 3 y FR_AMR x--x-x-x xxxxxxxx 4 y",
     Verdict::fr_hr_matching,
     Branch::narrow_band,
     common_sets_then(
         {selection, same_acs, acceptable, fr_hr_matching, verdict}),
     {"rules for pairs with an HR_AMR side",
      "both sides adapt: oACS 7.95 6.70 4.75 of cSCS 7.95 7.40 6.70 5.90 "
      "5.15 4.75 with at most 3 modes: dropped 5.15 beside 4.75, 7.40 beside "
      "7.95; took 4.75 (the lowest left), 7.95 (the highest left), 6.70, "
      "filling c_MACS; not taken: 5.90"}},
    {"HR_AMR ----x--- ---xx-x- 1 y FR_AMR x--x-x-x xxxxxxxx 4 y",
     Verdict::mismatch_resolution,
     Branch::narrow_band,
     common_sets_then(
         {selection, same_acs, fr_hr_matching, acceptable, verdict}),
     {"with at most 1 mode: took 5.15 (the first of 5.90 5.15 4.75 6.70 7.40 "
      "7.95 that is left), filling c_MACS; not taken: 7.40 6.70"}},
    // UMTS_AMR against UMTS_AMR_2.
    {"UMTS_AMR 2 UMTS_AMR_2 2",
     Verdict::single_mode_common,
     Branch::single_mode,
     common_sets_then({unchanged_common_modes, single_mode_acs, verdict}),
     {"compatible only in single-mode configurations",
      "single mode: both ACS are the one mode 5.90, which is iACS"}},
    {"UMTS_AMR 2 UMTS_AMR_2 4",
     Verdict::single_mode_no_side_adapts,
     Branch::single_mode,
     common_sets_then(
         {unchanged_common_modes, trimmed, single_mode_acs, verdict}),
     {"neither side may modify",
      "TFO at once needs both ACS to be the same one mode, but the local ACS "
      "5.90 and the distant ACS 7.40 have no mode in common"}},
    {"UMTS_AMR 2 UMTS_AMR_2 8",
     Verdict::single_mode_no_side_adapts,
     Branch::single_mode,
     common_sets_then(
         {unchanged_common_modes, trimmed, single_mode_acs, verdict}),
     {"the common mode of both ACS, 5.90, is not a lower part of each ACS",
      "single mode: iACS 5.90, the mode that both ACS hold; this replaces the "
      "empty iACS of the common sets; TFO at once needs both ACS to be the "
      "same one mode, but the distant ACS 5.90 4.75 holds 2 modes"}},
    {"UMTS_AMR 11 UMTS_AMR_2 1",
     Verdict::single_mode_distant_has_more_modes,
     Branch::single_mode,
     common_sets_then(
         {adapting_candidate, single_mode_acs, fixed_side_modes, verdict}),
     {"this replaces iACS 5.90 4.75 of the common sets; TFO at once needs "
      "both ACS to be the same one mode, but the local ACS 7.40 6.70 5.90 "
      "4.75 holds 4 modes and the distant ACS 12.2 7.40 5.90 4.75 holds 4 "
      "modes",
      "the distant ACS 12.2 7.40 5.90 4.75 has more than one mode"}},
    {"UMTS_AMR ---x-x-x ---x-x-x 3 y UMTS_AMR_2 -----x-- -----x-- 1 n",
     Verdict::single_mode_local_adapts,
     Branch::single_mode,
     common_sets_then({adapting_candidate, single_mode_acs, fixed_side_modes,
                       adapted_mode, verdict}),
     {"the distant ACS 5.90 is one mode",
      "the local SCS 7.40 5.90 4.75 and the distant ACS 5.90 have in common "
      "iACS 5.90: the local side can adapt to it"}},
    {"UMTS_AMR -----x-- -----x-- 1 y UMTS_AMR_2 ---x---- ---x---- 1 n",
     Verdict::single_mode_local_no_common_mode,
     Branch::single_mode,
     common_sets_then({adapting_candidate, trimmed, single_mode_acs,
                       fixed_side_modes, adapted_mode, verdict}),
     {"the local SCS 5.90 holds no mode of the distant ACS 7.40",
      "have in common iACS none: no common mode"}},
    {"UMTS_AMR 1 UMTS_AMR_2 11",
     Verdict::single_mode_local_has_more_modes,
     Branch::single_mode,
     common_sets_then(
         {adapting_candidate, single_mode_acs, fixed_side_modes, verdict}),
     {"only the distant side may modify; the local ACS 12.2 7.40 5.90 4.75 "
      "has more than one mode"}},
    {"UMTS_AMR 0 UMTS_AMR_2 11",
     Verdict::single_mode_distant_adapts,
     Branch::single_mode,
     common_sets_then({adapting_candidate, single_mode_acs, fixed_side_modes,
                       adapted_mode, verdict}),
     {"the distant side can adapt to it"}},
    {"UMTS_AMR 4 UMTS_AMR_2 -----x-- -----x-- 1 y",
     Verdict::single_mode_distant_no_common_mode,
     Branch::single_mode,
     common_sets_then({adapting_candidate, trimmed, single_mode_acs,
                       fixed_side_modes, adapted_mode, verdict}),
     {"nothing to trim: oACS is empty", "no common mode"}},
    {"UMTS_AMR x--x-x-x x--x-x-x 4 y UMTS_AMR_2 ---x-x-x ---x-x-x 3 y",
     Verdict::single_mode_preferred_mode,
     Branch::single_mode,
     common_sets_then({selection, single_mode_acs, preference_list, verdict}),
     {"both sides adapt: oACS 7.40, the first mode of the preference list "
      "6.70 7.40 5.90 5.15 4.75 7.95 10.2 12.2 that cSCS 7.40 5.90 4.75 "
      "holds"}},
    // The selection that the single-mode rule supersedes names no mode as
    // dropped, 6.70 least of all, which the verdict takes.
    {"UMTS_AMR 15 UMTS_AMR_2 x-xx-x-- xxxxxxx- 8 y",
     Verdict::single_mode_preferred_mode,
     Branch::single_mode,
     common_sets_then({selection, single_mode_acs, preference_list, verdict}),
     {"both sides adapt: the selection for narrow-band pairs would make oACS "
      "10.2 7.95 7.40 5.90 of cSCS 12.2 10.2 7.95 7.40 6.70 5.90 with at most "
      "4 modes; the single-mode rule below supersedes it",
      "single mode: iACS 12.2 7.95 5.90, the modes that both ACS hold; this "
      "replaces the empty iACS of the common sets; TFO at once needs both ACS "
      "to be the same one mode, but the local ACS 12.2 7.95 5.90 4.75 holds 4 "
      "modes and the distant ACS 12.2 7.95 7.40 5.90 holds 4 modes",
      "both sides adapt: oACS 6.70, the first mode of the preference list",
      "this replaces oACS 10.2 7.95 7.40 5.90 of the selection above"}},
    {"UMTS_AMR -----x-- -----x-- 1 y UMTS_AMR_2 ---x---- ---x---- 1 y",
     Verdict::single_mode_no_mode,
     Branch::single_mode,
     common_sets_then({selection, single_mode_acs, preference_list, verdict}),
     {"cSCS is empty, it holds no mode of the preference list"}},
};

// The verdict's printed text, without the single-mode notice, as the lines
// the last step must name.
std::vector<std::string> printed_lines(std::string verdict) {
  // Single-mode verdicts are printed with this notice in front. It is cut off here because the
  // last step has to name the verdict's own lines, not the notice; the parameter is a copy, so the
  // caller's text stays whole.
  const std::string notice(testing::kSingleModeNotice);
  if (verdict.starts_with(notice)) verdict.erase(0, notice.size());
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text counts as a line where a newline ends it; anything after the last newline is dropped.
  // "Immediate TFO\n\n" is cut twice, into "Immediate TFO" and an empty line, and gives one entry.
  for (std::size_t end; (end = verdict.find('\n', start)) != std::string::npos;
       start = end + 1) {
    std::string line = verdict.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // An empty string is found at any position, so an empty line in the result would make the
    // caller's search succeed without proving anything.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Holds the record of each row to the table in three ways: the kinds of the steps, the words of
// the explanation, and the verdict named in the last line. The steps are checked before the words,
// since the words are read as one line for each step.
TEST(Explanation, EachCaseByTheBranchTaken) {
  for (const ExplainedCase& c : kCases) {
    SCOPED_TRACE(c.line);
    CaseResult r = decide_case(c.line);
    // ASSERT leaves the whole test, not just this row, so rows after a rejected line are not
    // tried. Going on would read the front and back of an empty step list.
    ASSERT_TRUE(r.accepted) << r.errors;
    // The names are compared rather than the enum values, so that a failure shows which two
    // verdicts differ.
    EXPECT_EQ(verdict_name(r.verdict_id), verdict_name(c.verdict));
    std::vector<StepKind> kinds;
    for (const Step& step : r.steps) kinds.push_back(step.kind);
    EXPECT_EQ(kinds, c.kinds);
    // front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(r.steps.empty());
    EXPECT_EQ(r.steps.front().choice, static_cast<int>(c.taken));
    // Compared with the verdict of the result, not with the row's, so this holds the last step to
    // the record itself even when the row's expectation is off.
    EXPECT_EQ(r.steps.back().choice, static_cast<int>(r.verdict_id));
    // Line i of the explanation belongs to step i. words_of depends on this pairing to find the
    // words of a step by its index.
    ASSERT_EQ(r.explanation.size(), r.steps.size());

    // The words, in order.
    std::size_t at = 0;
    // `at` is kept from one phrase to the next and is not moved past a match, so several phrases
    // may be found in the same line, where their order is not checked. After a phrase that is
    // missing, `at` stands at the end and the later phrases of the row fail as well; the first
    // failure is the one to look into.
    for (const std::string& words : c.says) {
      while (at < r.explanation.size() &&
             r.explanation[at].find(words) == std::string::npos) {
        ++at;
      }
      EXPECT_LT(at, r.explanation.size())
          << "no line (in order) says: " << words;
    }
    // The first line that names a lower part says what it is, and no other
    // line says it again.
    constexpr std::string_view kLowerPart = "; a lower part of a set holds";
    // Gives end() where no line speaks of a lower part. No line then equals `names` in the loop
    // below, so the definition may not appear in any of them.
    auto names = std::find_if(
        r.explanation.begin(), r.explanation.end(), [](const std::string& l) {
          return l.find("lower part") != std::string::npos;
        });
    for (auto line = r.explanation.begin(); line != r.explanation.end();
         ++line) {
      // Both sides are truth values: the line holds the definition exactly when it is the first
      // one to use the term. This catches a definition that is missing, late or repeated.
      EXPECT_EQ(line->find(kLowerPart) != std::string::npos, line == names)
          << *line;
    }
    // The last line names the verdict the console printed, line by line.
    const std::string& last = r.explanation.back();
    EXPECT_TRUE(last.starts_with("verdict: ")) << last;
    std::size_t from = 0;
    for (const std::string& line : printed_lines(r.verdict)) {
      // The search starts where the last match began, which keeps the printed order. After a miss
      // `from` is npos, and the searches for the lines after it miss too.
      from = last.find(line, from);
      EXPECT_NE(from, std::string::npos) << last << "\n  lacks: " << line;
    }
  }
}

TEST(Explanation, EveryVerdictHasACase) {
  // Sized by single_mode_no_mode as the highest value. A verdict numbered after it would not be
  // asked for by the loop below, and a row using it would make at() throw.
  std::vector<bool> covered(
      static_cast<std::size_t>(Verdict::single_mode_no_mode) + 1, false);
  for (const ExplainedCase& c : kCases) {
    covered.at(static_cast<std::size_t>(c.verdict)) = true;
  }
  for (std::size_t v = 0; v < covered.size(); ++v) {
    // The name of the verdict is the message, so a failure tells which case to add to kCases.
    EXPECT_TRUE(covered[v]) << verdict_name(static_cast<Verdict>(v));
  }
}

// The words of a mode as the explanation writes them, bit 0 first.
constexpr std::string_view kModeWords[] = {"4.75", "5.15", "5.90", "6.70",
                                           "7.40", "7.95", "10.2", "12.2"};

// The place of the word in kModeWords is the bit of the mode: "5.90" stands at 2 and gives 0x04,
// "12.2" at 7 and gives 0x80. The whole word has to match, so "none", "and" and an empty word give
// 0. As 0 is no mode, callers use it as the sign that a word names none.
std::uint8_t mode_of_word(std::string_view word) {
  for (std::size_t bit = 0; bit < 8; ++bit) {
    if (kModeWords[bit] == word) return static_cast<std::uint8_t>(1u << bit);
  }
  return 0;
}

// The modes named one after another from the start of `words`, up to the
// first word that names none: "7.40 5.90 4.75; ..." gives those three.
std::uint8_t modes_named(std::string_view words) {
  // For "7.40 5.90 4.75; ..." the set grows by 0x10, 0x04 and 0x01 to 0x15, and the semicolon ends
  // the walk. Text that begins with "none" gives 0, the value of an empty set, so callers compare
  // both kinds of text in the same way.
  std::uint8_t set = 0;
  while (!words.empty()) {
    // The full stop is not among the separators because it is part of the modes' own names.
    std::size_t end = words.find_first_of(" ,;()");
    std::uint8_t mode = mode_of_word(words.substr(0, end));
    if (mode == 0) break;
    set |= mode;
    // A single blank is the one separator that joins modes of a set. At a comma, semicolon or
    // bracket the set is over, so "5.90, 7.40" gives 5.90 alone. The test for npos also keeps end
    // + 1 below from wrapping round.
    if (end == std::string_view::npos || words[end] != ' ') break;
    words.remove_prefix(end + 1);
  }
  return set;
}

// The modes named at the head of each part of the list that follows
// `label` in `line` up to the next "; ": "dropped 5.15 beside 4.75, 7.40
// beside 7.95" gives 5.15 and 7.40, and `order` gets them in turn.
std::uint8_t heads_after(std::string_view line, std::string_view label,
                         std::vector<std::uint8_t>* order = nullptr) {
  // An absent label gives 0, the same as a list that names no mode; a caller that must tell these
  // apart looks for the label itself.
  std::size_t at = line.find(label);
  if (at == std::string_view::npos) return 0;
  std::string_view list = line.substr(at + label.size());
  // Without a "; " find gives npos, and substr then keeps the rest of the line.
  list = list.substr(0, list.find("; "));
  std::uint8_t set = 0;
  for (;;) {
    // Just the first word of each part is looked up, so a mode after "beside" or in a bracket is
    // not counted. "4.75 (the lowest left), 7.95 (the highest left), 6.70, filling c_MACS" gives
    // 0x01, 0x20 and 0x08, together 0x29.
    std::uint8_t mode = mode_of_word(list.substr(0, list.find_first_of(" ,")));
    set |= mode;
    // A part such as "filling c_MACS" yields 0. It adds nothing to the set, does not end the walk
    // as it would in modes_named, and must not enter the order, which is compared with the modes
    // the step took.
    if (order != nullptr && mode != 0) order->push_back(mode);
    std::size_t next = list.find(", ");
    if (next == std::string_view::npos) break;
    list.remove_prefix(next + 2);
  }
  return set;
}

int count_modes_of(std::uint8_t set) {
  int count = 0;
  // set & (set - 1) clears the lowest bit that is set, so the loop runs once for each mode: 0x29
  // becomes 0x28, 0x20 and 0, which makes three. An empty set gives 0.
  for (; set != 0; set = static_cast<std::uint8_t>(set & (set - 1))) ++count;
  return count;
}

std::string mode_string(std::uint8_t set) {
  std::string text;
  // The highest mode comes first, as in the sets of an input line: 0x15 is written "---x-x-x".
  for (int bit = 7; bit >= 0; --bit) text += ((set >> bit) & 1u) ? 'x' : '-';
  return text;
}

// Finds the first step of the kind, or null where the decision did not take it. The pointer leads
// into r.steps, so it is good as long as `r` lives and its steps are not changed, and words_of can
// turn it back into an index.
const Step* step_of(const CaseResult& r, StepKind kind) {
  for (const Step& step : r.steps) {
    if (step.kind == kind) return &step;
  }
  return nullptr;
}

const std::string& words_of(const CaseResult& r, const Step* step) {
  // `step` must point into r.steps of this same `r`; the difference of the pointers is the index
  // of its line. A pointer to a copy of a step would make the subtraction meaningless, which is
  // why loops that call this take their steps by reference.
  return r.explanation.at(static_cast<std::size_t>(step - r.steps.data()));
}

// Bits 7 and 6, the modes 12.2 and 10.2, which half-rate AMR does not have.
constexpr std::uint8_t kHighestTwo = 0xC0;

// The selection for two adaptive sides over every cSCS and c_MACS, with and
// without an HR_AMR side: each mode it names as dropped is out of oACS and
// each mode it names as taken is in; together with the modes left that fit
// they are oACS, and the modes of cSCS it names neither dropped nor taken
// are the ones left out.
TEST(Explanation, SelectionNamesTheModesItDroppedAndTook) {
  for (bool with_hr : {false, true}) {
    // Starts at 1 because the ACS is made of the lowest mode of cSCS, which an empty set lacks.
    for (unsigned common = 1; common < 256; ++common) {
      auto cSCS = static_cast<std::uint8_t>(common);
      // The line must be accepted, so sets with modes outside the half-rate codec are passed over.
      // 63 sets are left for the HR_AMR pairs, against 255 for the others.
      if (with_hr && (cSCS & kHighestTwo) != 0) continue;
      for (int macs = 1; macs <= (with_hr ? 4 : 8); ++macs) {
        // ACS: the lowest mode of cSCS on both sides.
        std::string side = mode_string(cSCS & -cSCS) + " " + mode_string(cSCS) +
                           " " + std::to_string(macs) + " y";
        // Both sides carry the same SCS and MACS, so these are cSCS and c_MACS themselves, and "y"
        // on both makes the decision take the selection. For cSCS 0x15 and MACS 2 each side reads
        // "-------x ---x-x-x 2 y". An ACS of one mode stays within any MACS of the sweep.
        std::string line = (with_hr ? "HR_AMR " : "UMTS_AMR_2 ") + side +
                           " UMTS_AMR_2 " + side;
        SCOPED_TRACE(line);
        CaseResult r = decide_case(line);
        ASSERT_TRUE(r.accepted) << r.errors;
        const Step* step = step_of(r, StepKind::selection);
        ASSERT_NE(step, nullptr);
        const std::string& words = words_of(r, step);
        // ASSERT, as the checks below use r.oACS and cSCS in place of the step's own fields. It
        // also shows that no later step of these pairs changes oACS.
        ASSERT_EQ(step->set, r.oACS);
        ASSERT_EQ(step->first, cSCS);
        EXPECT_EQ(step->holds, with_hr);

        std::uint8_t taken = 0;
        std::vector<std::uint8_t> taken_in_order;
        // `taken` holds single modes in the order they were chosen, filled from the front; a 0
        // marks the end of those in use.
        for (std::uint8_t mode : step->taken) {
          if (mode == 0) break;
          EXPECT_EQ(mode & (mode - 1), 0) << "one mode at a time";
          // Has to come before the mode is added to `taken`, or each mode would look like a
          // repeat.
          EXPECT_EQ(taken & mode, 0) << "taken twice";
          taken |= mode;
          taken_in_order.push_back(mode);
        }
        // For the selection step `second` holds the modes that were still left and all fitted, so
        // that none of them had to be chosen singly.
        std::uint8_t rest = step->second;
        EXPECT_EQ(step->dropped & ~cSCS, 0);
        EXPECT_EQ(step->dropped & r.oACS, 0);
        EXPECT_EQ(taken & rest, 0);
        // With the check before it, this makes `taken` and `rest` two separate parts that add up
        // to oACS. Where 4.75, 7.95 and 6.70 are taken and nothing is left to fit, 0x29 | 0 is the
        // oACS 7.95 6.70 4.75.
        EXPECT_EQ(taken | rest, r.oACS);

        // The words name the same modes.
        EXPECT_EQ(modes_named(words.substr(words.find("oACS ") + 5)), r.oACS);
        EXPECT_EQ(modes_named(words.substr(words.find("cSCS ") + 5)), cSCS);
        EXPECT_EQ(heads_after(words, ": dropped "), step->dropped) << words;
        // heads_after gives 0 for an absent label as well as for a label with no mode behind it,
        // so the word itself is ruled out here when nothing was dropped.
        if (step->dropped == 0) {
          EXPECT_EQ(words.find("dropped"), std::string::npos) << words;
        }
        std::vector<std::uint8_t> named_in_order;
        EXPECT_EQ(heads_after(words, "took ", &named_in_order), taken) << words;
        // The sets being equal says nothing of the order, so the modes are compared once more in
        // the sequence in which the words name them.
        EXPECT_EQ(named_in_order, taken_in_order) << words;
        // One mode fits, more fit.
        std::size_t fit =
            words.find(count_modes_of(rest) == 1 ? " fits: " : " fit: ");
        // With no such clause the expected set is empty, so `rest` has to be 0. Otherwise the
        // modes start after the colon of the clause that was found.
        EXPECT_EQ(fit == std::string::npos
                      ? 0
                      : modes_named(words.substr(words.find(": ", fit) + 2)),
                  rest)
            << words;
        EXPECT_EQ(words.find(" 1 modes"), std::string::npos) << words;
        EXPECT_EQ(words.find("the 1 mode"), std::string::npos) << words;
        std::size_t out = words.find("not taken: ");
        // What remains of cSCS without the dropped and the chosen modes. For cSCS 0x3F, dropped
        // 0x12 and oACS 0x29 this is 0x04, and the words must say "not taken: 5.90".
        EXPECT_EQ(
            out == std::string::npos ? 0 : modes_named(words.substr(out + 11)),
            cSCS & ~step->dropped & ~r.oACS)
            << words;
        // A rule named is one whose mode was there to drop beside.
        std::size_t beside = 0;
        while ((beside = words.find(" beside ", beside)) != std::string::npos) {
          // 8 is the length of " beside ". The step puts `beside` on the mode that follows and
          // also carries the next search past this match, without which the loop would not end.
          beside += 8;
          // In "7.95 beside 7.40 and 12.2 or 10.2" the walk stops at "and", so 7.40 is the mode
          // held against cSCS.
          EXPECT_NE(modes_named(words.substr(beside)) & cSCS, 0) << words;
        }
      }
    }
  }
}

// UMTS_AMR against UMTS_AMR_2, both sides adapting, over every cSCS and
// c_MACS: the single-mode rule takes one mode of the preference list, and
// the selection it supersedes is marked so, naming nothing as dropped or
// taken; no line names as dropped a mode of the verdict's oACS.
TEST(Explanation, SingleModeSupersedesTheSelection) {
  for (unsigned common = 1; common < 256; ++common) {
    auto cSCS = static_cast<std::uint8_t>(common);
    for (int macs = 1; macs <= 8; ++macs) {
      // ACS: the lowest c_MACS modes of cSCS, on both sides.
      std::uint8_t acs = 0;
      // Collects modes from the lowest up until there are `macs` of them. cSCS 0x16 with MACS 2
      // gives 0x02 and 0x04, so 0x06. Where cSCS has fewer modes, the shift past bit 7 leaves 0 in
      // `mode` and ends the loop with the ACS equal to cSCS.
      for (std::uint8_t mode = 1; mode != 0 && count_modes_of(acs) < macs;
           mode = static_cast<std::uint8_t>(mode << 1)) {
        acs |= cSCS & mode;
      }
      std::string side = mode_string(acs) + " " + mode_string(cSCS) + " " +
                         std::to_string(macs) + " y";
      // The two codec types change places while the sides' sets stay alike, so both orders of the
      // pair have to give the same words.
      for (bool swapped : {false, true}) {
        std::string line = swapped ? "UMTS_AMR_2 " + side + " UMTS_AMR " + side
                                   : "UMTS_AMR " + side + " UMTS_AMR_2 " + side;
        SCOPED_TRACE(line);
        CaseResult r = decide_case(line);
        ASSERT_TRUE(r.accepted) << r.errors;
        // When MACS is 1 or cSCS has one mode, both ACS are the same single mode and TFO starts at
        // once; the rule for two adapting sides is not reached.
        if (r.verdict_id == Verdict::single_mode_common) continue;
        // The preference list names all eight modes and cSCS is not empty here, so a mode is found
        // each time and the verdict without a mode cannot come up.
        ASSERT_EQ(r.verdict_id, Verdict::single_mode_preferred_mode);
        const Step* selection = step_of(r, StepKind::selection);
        ASSERT_NE(selection, nullptr);
        const std::string& words = words_of(r, selection);
        EXPECT_NE(words.find("; the single-mode rule below supersedes it"),
                  std::string::npos)
            << words;
        // "fit" also matches "fits", so the clause on modes left that fit is ruled out in both its
        // forms.
        for (std::string_view said : {"dropped", "took", "fit"}) {
          EXPECT_EQ(words.find(said), std::string::npos) << words;
        }
        for (const std::string& step : r.explanation) {
          // Looks through the whole explanation, not just the selection's line. oACS is the one
          // mode of the verdict here, and a line without the label gives 0 and passes.
          EXPECT_EQ(heads_after(step, "dropped ") & r.oACS, 0) << step;
        }
      }
    }
  }
}

// The acceptability figures of every check, against the two ACS: the
// lowest mode may be as high as 7.40 (5.90 with an HR_AMR side) or the
// lower of the two lowest modes, the highest as low as the mode below the
// lower of the two highest modes; the words name the figures.
TEST(Explanation, AcceptabilityFiguresAndTheirWords) {
  auto lowest = [](std::uint8_t set) {
    // Leaves the lowest bit that is set: 0x14 gives 0x04, and an empty set gives 0.
    return static_cast<std::uint8_t>(set & -set);
  };
  auto highest = [](std::uint8_t set) {
    std::uint8_t top = 0;
    // The modes rise from bit 0, so the last hit is the highest one. After 0x80 the shift leaves 0
    // in the eight bits, which ends the loop.
    for (std::uint8_t mode = 1; mode != 0;
         mode = static_cast<std::uint8_t>(mode << 1)) {
      if ((set & mode) != 0) top = mode;
    }
    return top;
  };
  // Counts the checks seen, so that a sweep whose lines were rejected or whose steps lacked this
  // kind could not pass by comparing nothing.
  std::size_t checked = 0;
  for (const char* local : {"FR_AMR", "HR_AMR", "UMTS_AMR_2"}) {
    for (const char* distant : {"FR_AMR", "HR_AMR", "OHR_AMR", "UMTS_AMR_2"}) {
      for (int l = 0; l < 16; ++l) {
        for (int d = 0; d < 16; ++d) {
          std::string line = std::string(local) + " " + std::to_string(l) +
                             " " + distant + " " + std::to_string(d);
          CaseResult r = decide_case(line);
          // Some numbers are not accepted for some types, 15 for HR_AMR among them; such lines
          // have no steps to look at.
          if (!r.accepted) continue;
          SCOPED_TRACE(line);
          for (const Step& step : r.steps) {
            if (step.kind != StepKind::acceptable) continue;
            ++checked;
            const std::string& words = words_of(r, &step);
            // `count` is 1 in the steps of pairs without an HR_AMR side, for which the fixed limit
            // is 7.40 (0x10); with one it is 5.90 (0x04).
            std::uint8_t fixed = step.count == 1 ? 0x10 : 0x04;
            // `first` and `second` are the two ACS. A higher bit is a higher mode, so min and max
            // on single bits compare the modes themselves.
            std::uint8_t low_of_both =
                std::min(lowest(step.first), lowest(step.second));
            std::uint8_t top_of_both =
                std::min(highest(step.first), highest(step.second));
            EXPECT_EQ(step.lowest, lowest(step.set));
            EXPECT_EQ(step.highest, highest(step.set));
            EXPECT_EQ(step.lowest_limit, std::max(fixed, low_of_both));
            // One bit down is one mode down. For FR_AMR 12 against HR_AMR 10 the highest modes are
            // 10.2 and 7.40, so 0x10 >> 1 gives 0x08, which is 6.70. Where the lower one is 4.75
            // the shift gives 0, and no lower bound remains.
            EXPECT_EQ(step.highest_limit, top_of_both >> 1);
            // Bit 4 of `checks` tells that the limit comes from the two ACS and not from the fixed
            // mode, which happens when even the lower of their lowest modes lies above it.
            EXPECT_EQ((step.checks & 4) != 0, low_of_both > fixed);
            // An empty set is not acceptable, whatever the limits. For the iACS 6.70 5.90 4.75 of
            // the pair above, 0x01 <= 0x04 and 0x08 >= 0x08 both hold.
            EXPECT_EQ(step.holds, step.set != 0 &&
                                      step.lowest <= step.lowest_limit &&
                                      step.highest >= step.highest_limit);
            // The numbers are checked for an empty set too, but it has no lowest or highest mode
            // for the words to name.
            if (step.set == 0) continue;
            std::size_t at = words.find("its lowest mode ");
            ASSERT_NE(at, std::string::npos) << words;
            EXPECT_EQ(modes_named(words.substr(at + 16)), step.lowest) << words;
            // Skips the mode just read, up to the blank after it, and takes the next digit as the
            // start of the limit: in "its lowest mode 4.75 is at most 5.90" this lands on 5.90.
            std::size_t limit =
                words.find_first_of("0123456789", words.find(' ', at + 16) + 1);
            EXPECT_EQ(modes_named(words.substr(limit)), step.lowest_limit)
                << words;
            at = words.find("its highest mode ");
            ASSERT_NE(at, std::string::npos) << words;
            EXPECT_EQ(modes_named(words.substr(at + 17)), step.highest)
                << words;
            // A limit of 0 means that no mode lies below the bound, so there is no figure to look
            // for in the words.
            if (step.highest_limit != 0) {
              limit = words.find_first_of("0123456789",
                                          words.find(' ', at + 17) + 1);
              EXPECT_EQ(modes_named(words.substr(limit)), step.highest_limit)
                  << words;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 1000u);
}

// UMTS_AMR against UMTS_AMR_2: the single-mode rules compute iACS and oACS
// anew, and their steps name the value they replace, which is the one the
// earlier step gave.
TEST(Explanation, SingleModeRulesNameWhatTheyReplace) {
  // Counts the steps whose value really changed, so that the checks of the words on replacing are
  // known to have run.
  std::size_t replaced = 0;
  for (int l = 0; l < 16; ++l) {
    for (int d = 0; d < 16; ++d) {
      for (bool swapped : {false, true}) {
        // Each number moves with its codec type, so the swapped line describes the same two sides
        // in the other order.
        std::string line = swapped ? "UMTS_AMR_2 " + std::to_string(d) +
                                         " UMTS_AMR " + std::to_string(l)
                                   : "UMTS_AMR " + std::to_string(l) +
                                         " UMTS_AMR_2 " + std::to_string(d);
        CaseResult r = decide_case(line);
        if (!r.accepted) continue;
        SCOPED_TRACE(line);
        const Step* common = step_of(r, StepKind::immediate_acs);
        const Step* single = step_of(r, StepKind::single_mode_acs);
        ASSERT_NE(common, nullptr);
        ASSERT_NE(single, nullptr);
        // Each rule's step against the step whose set it computes anew.
        std::vector<std::pair<const Step*, const Step*>> rules = {
            {single, common}};
        // iACS may be set three times: by the common sets, by the single-mode rule, and by the
        // side that adapts. This step is therefore held to the single-mode step and not to the
        // first one.
        if (const Step* adapted = step_of(r, StepKind::adapted_mode)) {
          rules.emplace_back(adapted, single);
        }
        // The preference list replaces oACS, not iACS, so its predecessor is the selection. Should
        // that step be absent, the null pointer is caught by the ASSERT in the loop below.
        if (const Step* preferred = step_of(r, StepKind::preference_list)) {
          rules.emplace_back(preferred, step_of(r, StepKind::selection));
        }
        for (auto [rule, before] : rules) {
          ASSERT_NE(before, nullptr);
          EXPECT_EQ(rule->replaced, before->set);
          const std::string& words = words_of(r, rule);
          const std::string name =
              rule->kind == StepKind::preference_list ? "oACS" : "iACS";
          std::size_t at = words.find("; this replaces ");
          // A rule that arrives at the same set must say so and must not claim to replace it. An
          // empty old set has its own wording, and just a set with modes is followed by their
          // names.
          if (rule->replaced == rule->set) {
            EXPECT_EQ(at, std::string::npos) << words;
            EXPECT_NE(words.find("; the same as the " + name),
                      std::string::npos)
                << words;
            continue;
          }
          ++replaced;
          if (rule->replaced == 0) {
            EXPECT_NE(words.find("; this replaces the empty " + name + " "),
                      std::string::npos)
                << words;
            continue;
          }
          const std::string lead = "; this replaces " + name + " ";
          at = words.find(lead);
          ASSERT_NE(at, std::string::npos) << words;
          EXPECT_EQ(
              modes_named(std::string_view(words).substr(at + lead.size())),
              rule->replaced)
              << words;
        }
      }
    }
  }
  EXPECT_GT(replaced, 20u);
}

// One step in each case chose the verdict: the check that ended the
// decision, or the pair itself where nothing more is looked at.
TEST(Explanation, OneStepDecidesTheVerdict) {
  // A line and the one step that must be marked as deciding for it. The rows reach from pairs
  // settled by the branch itself to those that run down to the last check.
  struct Deciding {
    const char* line;
    StepKind step;
  };
  const Deciding kDeciding[] = {
      {"GSM_EFR 1 GSM_EFR 1", branch},
      {"UMTS_AMR 1 FR_AMR 1", branch},
      {"FR_AMR-WB 0 UMTS_AMR-WB 5", branch},
      {"OFR_AMR-WB 2 UMTS_AMR-WB 3", wideband_above_base},
      {"OFR_AMR-WB 1 UMTS_AMR-WB 0", om_flags},
      {"OFR_AMR-WB 3 UMTS_AMR-WB 5", wideband_greater_acs},
      {"FR_AMR 1 FR_AMR 1", same_acs},
      {"FR_AMR 12 HR_AMR 10", fr_hr_matching},
      {"FR_AMR 0 FR_AMR 2", acceptable},
      {"FR_AMR 1 FR_AMR ---x-x-x ---x-x-x 3 n", same_iacs_oacs},
      {"FR_AMR 11 FR_AMR 13", lower_part},
      {"UMTS_AMR 2 UMTS_AMR_2 2", single_mode_acs},
      {"UMTS_AMR 2 UMTS_AMR_2 4", single_mode_acs},
      {"UMTS_AMR 11 UMTS_AMR_2 1", fixed_side_modes},
      {"UMTS_AMR 0 UMTS_AMR_2 11", adapted_mode},
      {"UMTS_AMR x--x-x-x x--x-x-x 4 y UMTS_AMR_2 ---x-x-x ---x-x-x 3 y",
       preference_list},
  };
  for (const Deciding& c : kDeciding) {
    SCOPED_TRACE(c.line);
    CaseResult r = decide_case(c.line);
    ASSERT_TRUE(r.accepted) << r.errors;
    std::vector<StepKind> deciding;
    for (const Step& step : r.steps) {
      // Gathers all marked steps instead of stopping at the first, so the comparison below fails
      // both when none is marked and when there are two.
      if (step.decides) deciding.push_back(step.kind);
    }
    EXPECT_EQ(deciding, std::vector<StepKind>{c.step});
  }
  for (const ExplainedCase& c : kCases) {
    SCOPED_TRACE(c.line);
    CaseResult r = decide_case(c.line);
    // The rows of kCases do not say which step decides, so here just the number of marked steps is
    // checked.
    EXPECT_EQ(std::count_if(r.steps.begin(), r.steps.end(),
                            [](const Step& step) { return step.decides; }),
              1);
    // The closing verdict step reports the outcome; the mark belongs to the check before it that
    // settled the matter.
    EXPECT_FALSE(r.steps.back().decides);
  }
}

// A rejected line has no steps; the steps come only from a decision.
TEST(Explanation, NoneForARejectedLine) {
  // The fields of this line match a form, so the result does carry the form and the numbers of the
  // sides. The steps are filled in after a decision, which a rejected line does not reach.
  CaseResult r = decide_case("FR_AMR 16 HR_AMR 10");
  EXPECT_FALSE(r.accepted);
  EXPECT_TRUE(r.steps.empty());
  EXPECT_TRUE(r.explanation.empty());
}

}  // namespace
}  // namespace tfo
