// The tail tfo-query json writes for a case it decides on a memo miss: the
// bytes of write_case_tail for the result of decide_piece, over the example
// set, both spellings of the names, every branch and verdict kind, and
// sweeps of numbered and explicit sides.

#include "api/decided_tail.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "api/case_json.h"
#include "api/decide_piece.h"
#include "config/codec_input_names.h"
#include "config/codec_names.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

// The tail of the CaseResult path, which the library and rejected lines
// take.
std::string result_tail(const CaseResult& result) {
  std::string tail(case_json_bound({}, result, nullptr), '\0');
  char* end = write_case_tail(tail.data(), result, nullptr);
  tail.resize(static_cast<std::size_t>(end - tail.data()));
  return tail;
}

// Compares both tails of `line`; returns the verdict where the line is
// accepted (both paths agreeing on that), else nothing.
std::optional<Verdict> expect_same_tail(const std::string& line,
                                        TailScratch& scratch) {
  std::string piece = line + '\n';
  CaseResult result = decide_piece(piece);
  DecisionContext context;
  LineShape shape;
  bool accepted = parse_configuration_line(piece, context, &shape).empty();
  EXPECT_EQ(accepted, result.accepted) << line;
  if (!accepted || !result.accepted) return std::nullopt;
  EXPECT_EQ(decided_tail(context, shape, scratch), result_tail(result)) << line;
  return result.verdict_id;
}

TEST(DecidedTail, EveryVerdictKindAsTheResultWritesIt) {
  const std::vector<std::string> lines = {
      // The example set, one case of each verdict.
      "FR_AMR      1                        FR_AMR     1",
      "FR_AMR      12                       HR_AMR     10",
      "FR_AMR      1                        FR_AMR     ---x-x-- xxxxxxxx 2 y",
      "FR_AMR      0                        FR_AMR     2",
      "FR_AMR      1                        FR_AMR     ---x-x-x ---x-x-x 3 n",
      "FR_AMR      1                        FR_AMR     ---x-x-x xxxxxxxx 4 y",
      "FR_AMR      13                       FR_AMR     15",
      "FR_AMR      x------x xxxxxxxx 2 y    FR_AMR     x----x-- x----x-- 2 n",
      "UMTS_AMR    2                        UMTS_AMR_2 2",
      "UMTS_AMR    2                        UMTS_AMR_2 4",
      "UMTS_AMR    11                       UMTS_AMR_2 ---x-x-x ---x-x-x 3 n",
      "UMTS_AMR    ---x-x-x ---x-x-x 3 y    UMTS_AMR_2 -----x-- -----x-- 1 n",
      "UMTS_AMR    -----x-- -----x-- 1 y    UMTS_AMR_2 ---x---- ---x---- 1 n",
      "UMTS_AMR    1                        UMTS_AMR_2 -----x-- xxxxxxxx 1 y",
      "UMTS_AMR    4                        UMTS_AMR_2 -----x-- xxxxxxxx 1 y",
      "UMTS_AMR    7                        UMTS_AMR_2 -----x-- ---xxxxx 1 y",
      "UMTS_AMR    x--x-x-x x--x-x-x 4 y    UMTS_AMR_2 ---x-x-x ---x-x-x 3 y",
      "UMTS_AMR    x------- x------- 1 y    UMTS_AMR_2 -------x -------x 1 y",
      "UMTS_AMR-WB 5                        FR_AMR-WB  0",
      "OFR_AMR-WB  2                        UMTS_AMR-WB 3",
      "OFR_AMR-WB  2                        UMTS_AMR-WB 4",
      "OFR_AMR-WB  1                        UMTS_AMR-WB 4",
      "UMTS_AMR-WB 2                        OFR_AMR-WB 1",
      "OFR_AMR-WB  3                        UMTS_AMR-WB 5",
      "UMTS_AMR-WB 5                        OFR_AMR-WB 3",
      "GSM_EFR     1                        GSM_EFR    1",
      "UMTS_AMR    1                        FR_AMR     1",
      "FR_AMR      1                        GSM_FR     -------- -------- 1 n",
      "FR_AMR      1                        FR_AMR-WB  0",
      // The other spellings of the names, single-mode lines of one mode on
      // both sides, GSM against GSM and against AMR, the selection of two
      // adaptive sides with and without HR_AMR.
      "UMTS_AMR 11 UMTS_AMR2 ---x-x-x ---x-x-x 3 y",
      "UMTS_AMR_WB 5 FR_AMR_WB 0",
      "OFR_AMR_WB 2 UMTS_AMR_WB 4",
      "OHR_AMR_WB 0 OHR_AMR-WB 0",
      "UMTS_AMR -------x -------x 1 n UMTS_AMR_2 -------x -------x 1 n",
      "GSM_FR 1 GSM_FR 3",
      "GSM_HR 0 GSM_EFR 0",
      "FR_AMR 1 GSM_HR -------- -------- 1 n",
      "FR_AMR ---x-x-x ---x-xxx 3 y FR_AMR ------xx ---x-xxx 3 y",
      "HR_AMR ---x-x-x ---x-xxx 3 y FR_AMR ------xx ---x-xxx 3 y",
      "OHR_AMR 1 HR_AMR 5",
      "HR_AMR 5 FR_AMR ------x- xx-x-xxx 1 y",
      "FR_AMR 12 HR_AMR 10\r",
  };
  TailScratch scratch = tail_scratch();
  std::set<Verdict> verdicts;
  for (const std::string& line : lines) {
    std::optional<Verdict> verdict = expect_same_tail(line, scratch);
    ASSERT_TRUE(verdict.has_value()) << line;
    verdicts.insert(*verdict);
  }
  // The table reaches most verdicts; the sweeps below take the rest.
  EXPECT_GE(verdicts.size(), 18u);
}

TEST(DecidedTail, EveryNumberedPairAsTheResultWritesIt) {
  TailScratch scratch = tail_scratch();
  std::set<Verdict> verdicts;
  std::size_t accepted = 0;
  for (std::string_view local : kTypeNames) {
    for (std::string_view distant : kTypeNames) {
      for (int l_number = 0; l_number < 16; ++l_number) {
        for (int d_number = 0; d_number < 16; ++d_number) {
          std::string line = std::string(without_padding(local)) + ' ' +
                             std::to_string(l_number) + ' ' +
                             std::string(without_padding(distant)) + ' ' +
                             std::to_string(d_number);
          std::optional<Verdict> verdict = expect_same_tail(line, scratch);
          if (!verdict) continue;
          verdicts.insert(*verdict);
          ++accepted;
        }
      }
    }
  }
  EXPECT_GT(accepted, 10000u);
  EXPECT_GE(verdicts.size(), 18u);
}

TEST(DecidedTail, GeneratedExplicitSidesAsTheResultWritesIt) {
  // Explicit sides of every narrow-band input name, of sets, MACS and OM
  // from a fixed sequence, against a numbered or explicit other side.
  std::uint32_t state = 12345;
  auto next = [&state](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  auto sets_text = [&next] {
    std::uint32_t acs = next(256);
    std::uint32_t scs = acs | next(256);
    std::string text;
    for (std::uint32_t set : {acs, scs}) {
      for (int bit = 7; bit >= 0; --bit) {
        text += (set >> static_cast<unsigned>(bit) & 1u) != 0 ? 'x' : '-';
      }
      text += ' ';
    }
    return text + std::to_string(1 + next(8)) + (next(2) != 0 ? " y" : " n");
  };
  std::vector<std::string_view> narrow;
  for (const InputName& name : kInputNames) {
    if (name.narrow_band) narrow.push_back(name.name);
  }
  TailScratch scratch = tail_scratch();
  std::size_t accepted = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string_view local = narrow.at(next(narrow.size()));
    std::string_view distant = narrow.at(next(narrow.size()));
    std::string line =
        i % 2 == 0 ? std::string(local) + ' ' + sets_text()
                   : std::string(local) + ' ' + std::to_string(next(16));
    line += ' ' + std::string(distant) + ' ' + sets_text();
    if (expect_same_tail(line, scratch)) ++accepted;
  }
  EXPECT_GT(accepted, 500u);
}

}  // namespace
}  // namespace tfo
