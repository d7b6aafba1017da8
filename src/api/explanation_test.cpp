// The explanation held to the decision: for every verdict at least one case
// whose steps are the branch the decision takes, whose words name the sets
// and checks of that branch, and whose last step names the verdict the
// console prints.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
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
  std::vector<StepKind> kinds = {branch, common_scs, common_macs, immediate_acs,
                                 om_flags};
  kinds.insert(kinds.end(), rest.begin(), rest.end());
  return kinds;
}

std::vector<StepKind> wideband_then(std::vector<StepKind> rest) {
  std::vector<StepKind> kinds = {branch, wideband_common_acs, common_scs,
                                 wideband_above_base};
  kinds.insert(kinds.end(), rest.begin(), rest.end());
  return kinds;
}

struct ExplainedCase {
  const char* line;
  Verdict verdict;
  Branch taken;
  std::vector<StepKind> kinds;
  // Words that lines of the explanation hold, in this order.
  std::vector<std::string> says;
};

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
      "is at most 5.90 (with an HR_AMR side)",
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
      "is at most 7.40; its highest mode 5.90 is below 6.70, one mode below "
      "7.40"}},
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
    {"HR_AMR ---x-x-x --xxxxxx 3 y FR_AMR x--x-x-x xxxxxxxx 4 y",
     Verdict::fr_hr_matching,
     Branch::narrow_band,
     common_sets_then(
         {selection, same_acs, acceptable, fr_hr_matching, verdict}),
     {"rules for pairs with an HR_AMR side",
      "both sides adapt: oACS 7.95 6.70 4.75 of cSCS 7.95 7.40 6.70 5.90 "
      "5.15 4.75 with at most 3 modes"}},
    // UMTS_AMR against UMTS_AMR_2.
    {"UMTS_AMR 2 UMTS_AMR_2 2",
     Verdict::single_mode_common,
     Branch::single_mode,
     common_sets_then({unchanged_common_modes, single_mode_acs, verdict}),
     {"compatible only in single-mode configurations",
      "iACS 5.90, are one mode that both ACS hold alone"}},
    {"UMTS_AMR 2 UMTS_AMR_2 4",
     Verdict::single_mode_no_side_adapts,
     Branch::single_mode,
     common_sets_then(
         {unchanged_common_modes, trimmed, single_mode_acs, verdict}),
     {"neither side may modify", "iACS none, are not one mode"}},
    {"UMTS_AMR 11 UMTS_AMR_2 1",
     Verdict::single_mode_distant_has_more_modes,
     Branch::single_mode,
     common_sets_then(
         {adapting_candidate, single_mode_acs, fixed_side_modes, verdict}),
     {"the distant ACS 12.2 7.40 5.90 4.75 has more than one mode"}},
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
    {"UMTS_AMR -----x-- -----x-- 1 y UMTS_AMR_2 ---x---- ---x---- 1 y",
     Verdict::single_mode_no_mode,
     Branch::single_mode,
     common_sets_then({selection, single_mode_acs, preference_list, verdict}),
     {"cSCS is empty, it holds no mode of the preference list"}},
};

// The verdict's printed text, without the single-mode notice, as the lines
// the last step must name.
std::vector<std::string> printed_lines(std::string verdict) {
  const std::string notice(testing::kSingleModeNotice);
  if (verdict.starts_with(notice)) verdict.erase(0, notice.size());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = verdict.find('\n', start)) != std::string::npos;
       start = end + 1) {
    std::string line = verdict.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(Explanation, EachCaseByTheBranchTaken) {
  for (const ExplainedCase& c : kCases) {
    SCOPED_TRACE(c.line);
    CaseResult r = decide_case(c.line);
    ASSERT_TRUE(r.accepted) << r.errors;
    EXPECT_EQ(verdict_name(r.verdict_id), verdict_name(c.verdict));
    std::vector<StepKind> kinds;
    for (const Step& step : r.steps) kinds.push_back(step.kind);
    EXPECT_EQ(kinds, c.kinds);
    ASSERT_FALSE(r.steps.empty());
    EXPECT_EQ(r.steps.front().choice, static_cast<int>(c.taken));
    EXPECT_EQ(r.steps.back().choice, static_cast<int>(r.verdict_id));
    ASSERT_EQ(r.explanation.size(), r.steps.size());

    // The words, in order.
    std::size_t at = 0;
    for (const std::string& words : c.says) {
      while (at < r.explanation.size() &&
             r.explanation[at].find(words) == std::string::npos) {
        ++at;
      }
      EXPECT_LT(at, r.explanation.size())
          << "no line (in order) says: " << words;
    }
    // The last line names the verdict the console printed, line by line.
    const std::string& last = r.explanation.back();
    EXPECT_TRUE(last.starts_with("verdict: ")) << last;
    std::size_t from = 0;
    for (const std::string& line : printed_lines(r.verdict)) {
      from = last.find(line, from);
      EXPECT_NE(from, std::string::npos) << last << "\n  lacks: " << line;
    }
  }
}

TEST(Explanation, EveryVerdictHasACase) {
  std::vector<bool> covered(
      static_cast<std::size_t>(Verdict::single_mode_no_mode) + 1, false);
  for (const ExplainedCase& c : kCases) {
    covered.at(static_cast<std::size_t>(c.verdict)) = true;
  }
  for (std::size_t v = 0; v < covered.size(); ++v) {
    EXPECT_TRUE(covered[v]) << verdict_name(static_cast<Verdict>(v));
  }
}

// A rejected line has no steps; the steps come only from a decision.
TEST(Explanation, NoneForARejectedLine) {
  CaseResult r = decide_case("FR_AMR 16 HR_AMR 10");
  EXPECT_FALSE(r.accepted);
  EXPECT_TRUE(r.steps.empty());
  EXPECT_TRUE(r.explanation.empty());
}

}  // namespace
}  // namespace tfo
