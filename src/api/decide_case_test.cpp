// decide_case and run_session in the test process: the record of a case, the
// limits of a line, and sweeps that every verdict the decision prints has its
// outcome in the table. tests/api holds them to the running console.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#if !defined(__wasi__)
#include <thread>
#endif
#include <vector>

#include "api/decide_piece.h"
#include "decision_expectations.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

constexpr std::string_view kHead =
    "--------------------------------------------------------------------- \n"
    "==> ";
constexpr std::string_view kPrompt =
    " \nYour input, please; (e=exit h=help ;=comment):\n\n";
constexpr std::string_view kLineFeed = "tfo: line holds a line feed\n";
const std::string kNoForm(testing::kInputErrors[2]);

void expect_side(const SideConfig& side, Codec type, std::string_view name,
                 int ACS, int SCS, int MACS, bool OM) {
  EXPECT_EQ(side.type, type);
  EXPECT_EQ(side.type_name, name);
  EXPECT_EQ(side.ACS, ACS);
  EXPECT_EQ(side.SCS, SCS);
  EXPECT_EQ(side.MACS, MACS);
  EXPECT_EQ(side.OM, OM);
}

TEST(DecideCase, TheHelpExample) {
  CaseResult r = decide_case("FR_AMR 12 HR_AMR 10");
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.verdict,
            "Immediate TFO on iACS; FR-HR Matching; no further "
            "optimisation\n\n");
  EXPECT_EQ(r.outcome, Outcome::immediate);
  // The separator, the verdict, then the table of the two AMR sides.
  EXPECT_EQ(r.output.substr(0, kHead.size() + r.verdict.size()),
            std::string(kHead) + r.verdict);
  EXPECT_NE(r.output.find("\tFR_AMR     \t\t\t\tHR_AMR     \n"),
            std::string::npos);
  // The table is the rest, after its empty line.
  EXPECT_EQ(r.table_at, kHead.size() + r.verdict.size() + 1);
  EXPECT_TRUE(r.output.substr(r.table_at).starts_with("\tFR_AMR     \t"))
      << r.output.substr(r.table_at);
  // FR_AMR 12: 10.2, 6.70, 5.90, 4.75; HR_AMR 10: 7.40, 6.70, 5.90, 4.75.
  expect_side(r.local, Codec::FR_AMR, "FR_AMR", 0x4D, 0x4D, 4, false);
  expect_side(r.distant, Codec::HR_AMR, "HR_AMR", 0x1D, 0x1D, 4, false);
  EXPECT_EQ(r.iACS, 0x0D);
  EXPECT_EQ(r.oACS, 0x0D);
  EXPECT_EQ(r.cSCS, 0x0D);
  EXPECT_EQ(r.c_MACS, 4);
}

TEST(DecideCase, ExplicitSidesAndWidebandNames) {
  CaseResult r = decide_case(
      "UMTS_AMR    x--x-x-x x--x-x-x 4 y    UMTS_AMR_2 ---x-x-x ---x-x-x 3 y");
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(r.outcome, Outcome::after_change);
  expect_side(r.local, Codec::UMTS_AMR, "UMTS_AMR", 0x95, 0x95, 4, true);
  expect_side(r.distant, Codec::UMTS_AMR_2, "UMTS_AMR_2", 0x15, 0x15, 3, true);

  r = decide_case("UMTS_AMR-WB 5 FR_AMR_WB 0");
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(r.verdict, "Immediate TFO - no Modification necessary\n");
  EXPECT_EQ(r.outcome, Outcome::immediate);
  EXPECT_EQ(r.local.type, Codec::UMTS_AMR_WB);
  EXPECT_EQ(r.local.type_name, "UMTS_AMR-WB");
  EXPECT_EQ(r.distant.type, Codec::FR_AMR_WB);
  EXPECT_EQ(r.distant.type_name, "FR_AMR-WB");
  EXPECT_EQ(r.iACS, 0x07);  // 6.60, 8.85, 12.65
}

TEST(DecideCase, PairsWithoutTable) {
  CaseResult r = decide_case("GSM_EFR 1 GSM_EFR 1");
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(r.output, std::string(kHead) + "Immediate TFO\n\n");
  EXPECT_EQ(r.table_at, r.output.size());
  EXPECT_EQ(r.outcome, Outcome::immediate);
  EXPECT_EQ(r.local.type, Codec::GSM_EFR);
  EXPECT_EQ(r.local.ACS, 0);
  EXPECT_EQ(r.local.OM, false);

  r = decide_case("UMTS_AMR 1 FR_AMR 1");
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(r.output, std::string(kHead) + "TFO is not possible\n\n");
  EXPECT_EQ(r.outcome, Outcome::not_possible);
  EXPECT_EQ(r.iACS, 0);
}

TEST(DecideCase, RejectedLine) {
  CaseResult r = decide_case("FR_AMR 16 HR_AMR 10");
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.table_at, 0U);
  EXPECT_EQ(r.verdict, "");
  EXPECT_EQ(r.errors, testing::kInputErrors[0]);
}

// The line's form and how each side was given, for accepted lines of every
// form and for rejected lines whose fields matched a form.
TEST(DecideCase, FormAndHowEachSideWasGiven) {
  constexpr Given N = Given::number;
  constexpr Given X = Given::explicit_sets;
  struct Row {
    const char* line;
    bool accepted;
    std::optional<Form> form;
    Given l_given;
    int l_number;
    Given d_given;
    int d_number;
  };
  const Row rows[] = {
      {"FR_AMR 12 HR_AMR 10", true, Form::both_by_number, N, 12, N, 10},
      {"UMTS_AMR_2 1 HR_AMR ---x-x-x --xxxxxx 3 n", true,
       Form::distant_explicit, N, 1, X, -1},
      // '.' marks an absent mode as well as '-' does.
      {"FR_AMR 12 FR_AMR x..x.x.x x.xxxxxx 4 n", true, Form::distant_explicit,
       N, 12, X, -1},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n", true,
       Form::both_explicit, X, -1, X, -1},
      {"GSM_FR ab c 7 q GSM_FR - - 1 z", true, Form::both_explicit, X, -1, X,
       -1},
      // Rejected after the fields matched.
      {"FR_AMR 16 HR_AMR 10", false, Form::both_by_number, N, 16, N, 10},
      {"fr_amr 1 FR_AMR 1", false, Form::both_by_number, N, 1, N, 1},
      {"FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 5 n", false, Form::distant_explicit,
       N, 12, X, -1},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y FR_AMR_WB x------- xxxxxxxx 1 n", false,
       Form::both_explicit, X, -1, X, -1},
      // No form: an explicit local side with a distant number, and nothing.
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR 10", false, std::nullopt, N, -1, N,
       -1},
      {"", false, std::nullopt, N, -1, N, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    CaseResult r = decide_case(row.line);
    EXPECT_EQ(r.accepted, row.accepted);
    EXPECT_EQ(r.form, row.form);
    EXPECT_EQ(r.local.given, row.l_given);
    EXPECT_EQ(r.local.number, row.l_number);
    EXPECT_EQ(r.distant.given, row.d_given);
    EXPECT_EQ(r.distant.number, row.d_number);
  }
}

// The console's commands and comments are configuration lines here.
TEST(DecideCase, CommandsAreNoCommands) {
  for (std::string_view line : {"e", "h", "; a comment", ";", "", " \t "}) {
    CaseResult r = decide_case(line);
    EXPECT_FALSE(r.accepted) << line;
    EXPECT_EQ(r.errors, kNoForm) << line;
    EXPECT_EQ(r.output, "") << line;
  }
}

TEST(DecideCase, LineLimits) {
  const std::string line = "FR_AMR 12 HR_AMR 10";
  const CaseResult expected = decide_case(line);
  ASSERT_TRUE(expected.accepted);

  // 253 characters fill one piece of the console: still one case.
  const std::string longest = line + std::string(253 - line.size(), ' ');
  EXPECT_EQ(decide_case(longest).output, expected.output);
  // A carriage return at the end is part of the line end, as in the console,
  // and does not count.
  EXPECT_EQ(decide_case(line + "\r").output, expected.output);
  EXPECT_EQ(decide_case(longest + "\r").output, expected.output);
  // Only one: a second one is part of the line, a blank to the parser.
  EXPECT_EQ(decide_case(line + "\r\r").output, expected.output);
  EXPECT_EQ(decide_case(line).pieces, 1u);
  EXPECT_EQ(decide_case(longest + "\r").note, "");

  // Longer lines the console reads in pieces of 254 characters, the line end
  // counted: the first piece is decided, without a newline, and the note
  // says what became of the line.
  struct Long {
    std::string text;
    std::size_t pieces;
    std::string first_piece;
  };
  const Long kLong[] = {
      {longest + " ", 2, longest + " "},
      {longest + "\r\r", 2, longest + "\r"},
      {longest + "x\r", 2, longest + "x"},
      {std::string(507, 'x'), 2, std::string(254, 'x')},
      {std::string(508, 'x'), 3, std::string(254, 'x')},
      {std::string(10000, 'x'), 40, std::string(254, 'x')},
  };
  for (const Long& c : kLong) {
    SCOPED_TRACE(c.text.size());
    const CaseResult r = decide_case(c.text);
    const CaseResult piece = decide_piece(c.first_piece);
    EXPECT_EQ(r.accepted, piece.accepted);
    EXPECT_EQ(r.output, piece.output);
    EXPECT_EQ(r.errors, piece.errors);
    EXPECT_EQ(r.explanation, piece.explanation);
    EXPECT_EQ(r.pieces, c.pieces);
    std::size_t length = c.text.size() - (c.text.ends_with('\r') ? 1 : 0);
    EXPECT_EQ(r.note,
              "The line has " + std::to_string(length) +
                  " characters, more than the console reads at once: it "
                  "reads them in " +
                  std::to_string(c.pieces) +
                  " pieces of at most 254 characters, the line end counted, "
                  "and takes each as a line of its own; here the first piece "
                  "is taken, as the console takes it.");
  }
  EXPECT_TRUE(decide_case(longest + " ").accepted);
  EXPECT_FALSE(decide_case(std::string(10000, 'x')).accepted);
  for (const std::string& with_line_feed :
       {line + "\n", std::string("\n"), std::string("FR_AMR 12\nHR_AMR 10"),
        "\n" + line}) {
    CaseResult r = decide_case(with_line_feed);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.errors, kLineFeed);
    EXPECT_EQ(r.output, "");
  }
}

// A case on every side given by number, as the sweep of the decision does it:
// every verdict printed is in the table with its outcome, and every verdict
// but three is printed (see Sweep.EveryLineWithBothSidesByNumber).
TEST(DecideCase, EveryVerdictOfTheSweepHasItsOutcome) {
  constexpr std::string_view kNames[] = {
      "HR_AMR",      "FR_AMR",    "UMTS_AMR",   "UMTS_AMR_2",
      "OHR_AMR",     "FR_AMR-WB", "OHR_AMR-WB", "OFR_AMR-WB",
      "UMTS_AMR-WB", "GSM_EFR",   "GSM_FR",     "GSM_HR",
  };
  std::set<std::string> seen;
  long accepted = 0;
  int failures = 0;
  for (std::string_view l : kNames) {
    for (int l_number = 0; l_number <= 15; ++l_number) {
      for (std::string_view d : kNames) {
        for (int d_number = 0; d_number <= 15; ++d_number) {
          const std::string line =
              std::string(l) + " " + std::to_string(l_number) + " " +
              std::string(d) + " " + std::to_string(d_number);
          CaseResult r = decide_case(line);
          if (!r.accepted) {
            if (!testing::is_input_error(r.errors) && ++failures <= 10) {
              ADD_FAILURE() << "not an input error: " << r.errors;
            }
            continue;
          }
          ++accepted;
          const std::string full =
              (r.verdict_id >= Verdict::single_mode_common
                   ? std::string(testing::kSingleModeNotice)
                   : "") +
              std::string(verdict_text(r.verdict_id));
          if ((r.verdict != full ||
               r.outcome != verdict_outcome(r.verdict_id) ||
               r.output.compare(0, kHead.size() + r.verdict.size(),
                                std::string(kHead) + r.verdict) != 0) &&
              ++failures <= 10) {
            ADD_FAILURE() << "verdict without its outcome: " << r.verdict
                          << "\n  on the line: " << line;
          }
          seen.insert(std::string(verdict_name(r.verdict_id)));
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  // HR_AMR takes 0 to 5 and 8 to 10; the other AMR types 0 to 15; the
  // wideband types 0 to 1 or 0 to 5; the GSM types every number.
  constexpr long kPerSide = 9 + 4 * 16 + 2 * 2 + 2 * 6 + 3 * 16;
  EXPECT_EQ(accepted, kPerSide * kPerSide);
  // Every verdict but the three that no pair of preferred configurations
  // reaches.
  std::set<std::string> expected;
  for (int v = 0; v <= static_cast<int>(Verdict::single_mode_no_mode); ++v) {
    expected.insert(std::string(verdict_name(static_cast<Verdict>(v))));
  }
  expected.erase("single_mode_local_no_common_mode");
  expected.erase("single_mode_distant_no_common_mode");
  expected.erase("single_mode_no_mode");
  EXPECT_EQ(seen, expected);
}

// No shared state: the same lines give the same results in four threads
// (where there are threads: not in WebAssembly).
#if !defined(__wasi__)
TEST(DecideCase, FromSeveralThreadsAtOnce) {
  const std::vector<std::string> lines = {
      "FR_AMR 12 HR_AMR 10", "UMTS_AMR 2 UMTS_AMR_2 4",
      "OFR_AMR-WB 3 UMTS_AMR-WB 5", "FR_AMR 16 HR_AMR 1",
      "GSM_EFR 1 GSM_EFR 1"};
  std::vector<std::string> expected;
  for (const std::string& line : lines) {
    CaseResult r = decide_case(line);
    expected.push_back(r.output + r.errors);
  }
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
          CaseResult r = decide_case(lines[i]);
          if (r.output + r.errors != expected[i]) ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
#endif

TEST(RunSession, EmptyInput) {
  Transcript t = run_session("");
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.err, "");
  EXPECT_EQ(t.combined, t.out);
  EXPECT_TRUE(t.out.starts_with("====="));
  EXPECT_NE(t.out.find(kPrompt), std::string::npos);
  EXPECT_TRUE(
      t.out.ends_with("Exiting TFO Quorveldane                      "
                      "                              \n"
                      "=============================================="
                      "=============================\n"));
}

// The rejection message stands in `combined` where the console writes it:
// after the prompt it answers, before the next one.
TEST(RunSession, BothStreamsInWriteOrder) {
  Transcript t = run_session("FR_AMR 16 HR_AMR 10\nFR_AMR 12 HR_AMR 10\ne\n");
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.err, testing::kInputErrors[0]);
  const std::size_t first_prompt_end = t.out.find(kPrompt) + kPrompt.size();
  EXPECT_EQ(t.combined, t.out.substr(0, first_prompt_end) + t.err +
                            t.out.substr(first_prompt_end));
  // The accepted line's answer, between its prompt and the next.
  const std::string answer = decide_case("FR_AMR 12 HR_AMR 10").output;
  EXPECT_NE(t.out.find(std::string(kPrompt) + answer + std::string(kPrompt)),
            std::string::npos);
  EXPECT_TRUE(t.out.find(" OK exit now\n") != std::string::npos);
}

}  // namespace
}  // namespace tfo
