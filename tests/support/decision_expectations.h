#ifndef TFO_TESTS_SUPPORT_DECISION_EXPECTATIONS_H
#define TFO_TESTS_SUPPORT_DECISION_EXPECTATIONS_H

// What the decision and the report promise for each pair of codec types,
// written down independently of the code under test: the branch of every
// (local, distant) pair, the complete verdict texts of each branch, the
// table block of every pair and the messages of rejected input lines.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/codec_type.h"

namespace tfo::testing {

enum class Branch {
  fixed_wideband,     // WF
  adaptive_wideband,  // WA
  narrow_band,        // NB
  single_mode,        // SM
  identical_gsm,      // GS
  not_possible,       // NT
};

// Local type by row, distant type by column, both in the order of the
// CodecType values: HR FR UMTS UMTS_2 OHR | FR_WB OHR_WB OFR_WB UMTS_WB |
// EFR FR HR.
inline constexpr std::string_view kBranchByPair[kCodecTypeCount] = {
    "NB NB NT NB NB NT NT NT NT NT NT NT",  // HR_AMR
    "NB NB NT NB NB NT NT NT NT NT NT NT",  // FR_AMR
    "NT NT NB SM NT NT NT NT NT NT NT NT",  // UMTS_AMR
    "NB NB SM NB NB NT NT NT NT NT NT NT",  // UMTS_AMR_2
    "NB NB NT NB NB NT NT NT NT NT NT NT",  // OHR_AMR
    "NT NT NT NT NT WF WF WF WF NT NT NT",  // FR_AMR_WB
    "NT NT NT NT NT WF WF WF WF NT NT NT",  // OHR_AMR_WB
    "NT NT NT NT NT WF WF WA WA NT NT NT",  // OFR_AMR_WB
    "NT NT NT NT NT WF WF WA WA NT NT NT",  // UMTS_AMR_WB
    "NT NT NT NT NT NT NT NT NT GS NT NT",  // GSM_EFR
    "NT NT NT NT NT NT NT NT NT NT GS NT",  // GSM_FR
    "NT NT NT NT NT NT NT NT NT NT NT GS",  // GSM_HR
};

inline Branch expected_branch(CodecType l, CodecType d) {
  std::string_view code = kBranchByPair[l].substr(3 * d, 2);
  if (code == "WF") return Branch::fixed_wideband;
  if (code == "WA") return Branch::adaptive_wideband;
  if (code == "NB") return Branch::narrow_band;
  if (code == "SM") return Branch::single_mode;
  if (code == "GS") return Branch::identical_gsm;
  return Branch::not_possible;
}

inline constexpr std::string_view kSingleModeNotice =
    "Since Dec 2004: UMTS_AMR and UMTS_AMR_2 are only compatible \n"
    "in single mode configurations! \n\n";
inline constexpr std::string_view kBothAdaptNotice =
    "Both sides can adapt, this is the most difficult decision\n"
    "Select one mode according to preference list: \n"
    " 6.7  7.4  5.9  5.15  4.75  7.95  10.2  12.2\n";
inline constexpr std::string_view kRateControlNote =
    "The case that Rate Control could exclude the higher mode is not "
    "considered!\n\n";

// Every complete text that decide_TFO may print for a pair of the branch.
inline std::vector<std::string> verdicts_of(Branch branch) {
  const std::string notice(kSingleModeNotice);
  const std::string both(kBothAdaptNotice);
  const std::string note(kRateControlNote);
  switch (branch) {
    case Branch::fixed_wideband:
      return {"Immediate TFO - no Modification necessary\n"};
    case Branch::adaptive_wideband:
      return {"Immediate TFO - no Modification necessary\n",
              "Immediate TFO - then Modification of local Configuration\n",
              "Immediate TFO - then Modification of distant Configuration\n"};
    case Branch::narrow_band:
      return {
          "Immediate TFO on iACS; no further optimisation\n\n",
          "Immediate TFO on iACS; FR-HR Matching; no further optimisation\n\n",
          "First Codec Mismatch Resolution, then TFO might be possible.\n",
          "TFO not possible for various reasons.\n",
          "Immediate TFO on iACS\n\n",
          "Immediate TFO on iACS, then Codec Mode Optimization to oACS.\n\n",
          "TFO is possible after change to oACS.\n",
      };
    case Branch::single_mode:
      return {
          notice + "Immediate TFO: Exactly one mode, common to both sides\n\n",
          notice +
              "TFO is not possible: No commmon valid Single-Mode "
              "Configuration, no side can adapt\n\n",
          notice +
              "TFO is not possible: Distant side has more than one mode and "
              "can not adapt\n" +
              note,
          notice +
              "TFO is possible after Modification: Local side can adapt to "
              "Distant side\n\n",
          notice + "No common mode\nTFO is not possible\n\n",
          notice +
              "TFO is not possible: Local side has more than one mode and can "
              "not adapt\n\n" +
              note,
          notice +
              "TFO is possible after Modification: Distant side can adapt to "
              "Local side\n\n",
          notice + "TFO is not possible: No common mode\n\n",
          notice + both + "TFO is possible after Modification\n\n",
          notice + both + "TFO is not possible\n\n",
      };
    case Branch::identical_gsm:
      return {"Immediate TFO\n\n"};
    case Branch::not_possible:
      return {"TFO is not possible\n\n"};
  }
  return {};
}

inline bool is_verdict_of(Branch branch, const std::string& text) {
  std::vector<std::string> texts = verdicts_of(branch);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The printed names of the types, 11 characters each.
inline constexpr std::string_view kPrintedNames[kCodecTypeCount] = {
    "HR_AMR     ", "FR_AMR     ", "UMTS_AMR   ", "UMTS_AMR_2 ",
    "OHR_AMR    ", "FR_AMR-WB  ", "OHR_AMR-WB ", "OFR_AMR-WB ",
    "UMTS_AMR-WB", "GSM_EFR    ", "GSM_FR     ", "GSM_HR     ",
};

enum class TableBlock { none, amr, wideband };

// The block of the result table by pair, in the order of kBranchByPair:
// A for the AMR block, W for the AMR-WB block, '.' for no table.
inline constexpr std::string_view kTableByPair[kCodecTypeCount] = {
    "AA.AA.......",  // HR_AMR
    "AA.AA.......",  // FR_AMR
    "..AA........",  // UMTS_AMR
    "AAAAA.......",  // UMTS_AMR_2
    "AA.AA.......",  // OHR_AMR
    ".....WWWW...",  // FR_AMR_WB
    ".....WWWW...",  // OHR_AMR_WB
    ".....WWWW...",  // OFR_AMR_WB
    ".....WWWW...",  // UMTS_AMR_WB
    "............",  // GSM_EFR
    "............",  // GSM_FR
    "............",  // GSM_HR
};

// Every row of the tables above is written out, with a column for every
// type: a type added without its row or its column stops the compile here.
constexpr bool rows_of_width(const std::string_view (&rows)[kCodecTypeCount],
                             std::size_t width) {
  for (std::string_view row : rows) {
    if (row.size() != width) return false;
  }
  return true;
}
static_assert(rows_of_width(kBranchByPair, 3 * kCodecTypeCount - 1));
static_assert(rows_of_width(kPrintedNames, 11));
static_assert(rows_of_width(kTableByPair, kCodecTypeCount));

inline TableBlock expected_table(CodecType l, CodecType d) {
  char code = kTableByPair[l][d];
  return code == 'A'   ? TableBlock::amr
         : code == 'W' ? TableBlock::wideband
                       : TableBlock::none;
}

// Every message with which a configuration line can be rejected.
inline constexpr std::string_view kInputErrors[] = {
    "\a\aERROR in local Codec Type: This Preferred Configuration is not "
    "allowed \n",
    "\a\aERROR in distant Codec Type: This Preferred Configuration is not "
    "allowed \n",
    "\a\aERROR! This combination of parameters is not supported by this "
    "program\n",
    "\a\aERROR: unknown local Codec Type\n",
    "\a\aERROR: unknown distant codec type\n",
    "\a\aERROR: local Codec Type not allowed here\n",
    "\a\aERROR: distant Codec Type not allowed here\n",
    "\a\aERROR: l_ACS not 8 chars long\n",
    "\a\aERROR: d_ACS not 8 chars long\n",
    "\a\aERROR: l_SCS not 8 chars long\n",
    "\a\aERROR: d_SCS not 8 chars long\n",
    "\a\aERROR: l_MACS bigger than 4\n",
    "\a\aERROR: d_MACS bigger than 4\n",
    "\a\aERROR: l_MACS not between 1 and 8\n",
    "\a\aERROR: d_MACS not between 1 and 8\n",
    "\a\aERROR: l_OM not 'y' or 'n'\n",
    "\a\aERROR: d_OM not 'y' or 'n'\n",
    "\a\aERROR: l_ACS not in l_SCS\n",
    "\a\aERROR: d_ACS not in d_SCS\n",
    "\a\aERROR: More modes in l_ACS than what l_MACS allows \n",
    "\a\aERROR: More modes in d_ACS than what d_MACS allows \n",
    "\a\aERROR: Highest two AMR modes not allowed in local HR_AMR:\n",
    "\a\aERROR: Highest two AMR modes not allowed in distant HR_AMR:\n",
};

inline bool is_input_error(std::string_view text) {
  return std::find(std::begin(kInputErrors), std::end(kInputErrors), text) !=
         std::end(kInputErrors);
}

}  // namespace tfo::testing

#endif
