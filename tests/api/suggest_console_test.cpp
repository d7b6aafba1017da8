// Every suggestion for every case of examples/cases.txt (a case of each
// verdict, lines of all three forms) given to the built console: it must
// take the suggested line (its answer begins with the verdict, where a
// rejected line would show its error message), print the verdict the
// suggestion names, and that verdict must mean the outcome it claims,
// better than the case's own.
//
// So too for suggestions of another codec type for one side: of a number,
// of explicit sets carried over, of a preferred configuration in place of
// the side's own.
//
// TFO_TOOL is the built console, TFO_SOURCE_DIR the source tree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tfo/tfo.h"

namespace tfo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrompt =
    " \nYour input, please; (e=exit h=help ;=comment):\n\n";
constexpr std::string_view kHead =
    "--------------------------------------------------------------------- \n"
    "==> ";

// The case lines of the example set: neither comments nor the exit command.
std::vector<std::string> example_cases() {
  std::ifstream file(fs::path(TFO_SOURCE_DIR) / "examples/cases.txt");
  std::vector<std::string> cases;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line[0] != ';' && line != "e") cases.push_back(line);
  }
  return cases;
}

// What the console answers each of `lines`, in order: the bytes between
// one prompt and the next, standard error in the same pipe.
std::vector<std::string> console_answers(
    const std::vector<std::string>& lines) {
  const std::string in = (fs::temp_directory_path() /
                          ("tfo_suggest_" + std::to_string(getpid()) + ".in"))
                             .string();
  {
    std::ofstream file(in, std::ios::binary);
    for (const std::string& line : lines) file << line << '\n';
    file << "e\n";
  }
  std::string both;
  const std::string command =
      std::string("'") + TFO_TOOL + "' < '" + in + "' 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      both.append(buffer, n);
    }
    pclose(pipe);
  }
  fs::remove(in);
  std::vector<std::string> answers;
  std::size_t from = both.find(kPrompt);
  while (from != std::string::npos) {
    from += kPrompt.size();
    const std::size_t to = both.find(kPrompt, from);
    if (to == std::string::npos) break;  // the exit banner follows
    answers.push_back(both.substr(from, to - from));
    from = to;
  }
  return answers;
}

TEST(SuggestAtTheConsole, EverySuggestionGivesTheOutcomeItClaims) {
  std::set<Verdict> verdicts;
  std::set<Form> forms;
  std::size_t suggested = 0;
  for (const std::string& line : example_cases()) {
    SCOPED_TRACE(line);
    const CaseResult own = decide_case(line);
    ASSERT_TRUE(own.accepted);
    verdicts.insert(own.verdict_id);
    if (own.form) forms.insert(*own.form);
    const Suggestions s = suggest(line);
    ASSERT_TRUE(s.accepted);
    if (own.outcome == Outcome::immediate) {
      EXPECT_TRUE(s.list.empty());
    }
    std::vector<std::string> lines = {line};
    for (const Suggestion& one : s.list) lines.push_back(one.line);
    const std::vector<std::string> console = console_answers(lines);
    ASSERT_EQ(console.size(), lines.size());
    EXPECT_TRUE(console[0].starts_with(std::string(kHead) + own.verdict));
    for (std::size_t i = 0; i < s.list.size(); ++i) {
      const Suggestion& one = s.list[i];
      SCOPED_TRACE(one.line + " (" + one.change + ")");
      EXPECT_TRUE(console[i + 1].starts_with(std::string(kHead) + one.verdict))
          << console[i + 1];
      EXPECT_TRUE(one.verdict.ends_with(verdict_text(one.verdict_id)));
      EXPECT_EQ(one.outcome, verdict_outcome(one.verdict_id));
      EXPECT_LT(one.outcome, own.outcome);
      EXPECT_FALSE(one.change.empty());
    }
    suggested += s.list.size();
  }
  // The table holds every verdict and every form, and suggests something.
  EXPECT_EQ(verdicts.size(), 22U);
  EXPECT_EQ(forms, (std::set<Form>{Form::both_by_number, Form::distant_explicit,
                                   Form::both_explicit}));
  EXPECT_GT(suggested, 50U);
}

// A case, its first suggestion and one the list must hold, in words.
struct TypeChangeRow {
  const char* line;
  const char* first;
  const char* first_change;
  const char* also;
  const char* also_change;
};

TEST(SuggestAtTheConsole, AnotherCodecTypeGivesTheOutcomeItClaims) {
  const TypeChangeRow rows[] = {
      {"UMTS_AMR 3 FR_AMR 3", "HR_AMR 3 FR_AMR 3",
       "local type: UMTS_AMR \u2192 HR_AMR, number 3", "UMTS_AMR_2 3 FR_AMR 3",
       "local type: UMTS_AMR \u2192 UMTS_AMR_2, number 3"},
      {"GSM_FR 1 FR_AMR 3", "GSM_FR 1 GSM_FR 3",
       "distant type: FR_AMR \u2192 GSM_FR, number 3", "GSM_FR 1 GSM_FR 3",
       "distant type: FR_AMR \u2192 GSM_FR, number 3"},
      {"FR_AMR-WB 0 FR_AMR 3", "FR_AMR-WB 0 OFR_AMR-WB 3",
       "distant type: FR_AMR \u2192 OFR_AMR-WB, number 3",
       "FR_AMR-WB 0 FR_AMR-WB 1",
       "distant type: FR_AMR \u2192 FR_AMR-WB, number 3 \u2192 1"},
      // The local side first where a change of either ranks the same.
      {"FR_AMR 1 UMTS_AMR x------- xxxxxxxx 8 n",
       "UMTS_AMR 7 UMTS_AMR x------- xxxxxxxx 8 n",
       "local type: FR_AMR \u2192 UMTS_AMR, number 1 \u2192 7",
       "FR_AMR 1 HR_AMR 0",
       "distant type: UMTS_AMR \u2192 HR_AMR, sets \u2192 number 0"},
      {"UMTS_AMR x------- xxxxxxxx 8 n FR_AMR x------- xxxxxxxx 4 n",
       "UMTS_AMR_2 x------- xxxxxxxx 8 n FR_AMR x------- xxxxxxxx 4 n",
       "local type: UMTS_AMR \u2192 UMTS_AMR_2",
       "FR_AMR 7 FR_AMR x------- xxxxxxxx 4 n",
       "local type: UMTS_AMR \u2192 FR_AMR, sets \u2192 number 7"},
      {"HR_AMR ---x---- --xxxxxx 4 n UMTS_AMR xxxxxxxx xxxxxxxx 8 n",
       "UMTS_AMR 0 UMTS_AMR xxxxxxxx xxxxxxxx 8 n",
       "local type: HR_AMR \u2192 UMTS_AMR, sets \u2192 number 0",
       "HR_AMR ---x---- --xxxxxx 4 n FR_AMR ---xxx-x xxxxxx-x 4 y",
       "distant type: UMTS_AMR \u2192 FR_AMR, the sets of preferred "
       "configuration 11"},
  };
  for (const TypeChangeRow& row : rows) {
    SCOPED_TRACE(row.line);
    const CaseResult own = decide_case(row.line);
    const Suggestions s = suggest(row.line, 100);
    ASSERT_TRUE(s.accepted);
    ASSERT_FALSE(s.list.empty());
    EXPECT_EQ(s.list[0].line, row.first);
    EXPECT_EQ(s.list[0].change, row.first_change);
    bool also = false;
    std::vector<std::string> lines = {row.line};
    for (const Suggestion& one : s.list) {
      lines.push_back(one.line);
      also = also || (one.line == row.also && one.change == row.also_change);
      EXPECT_NE(one.change.find(" type: "), std::string::npos) << one.change;
    }
    EXPECT_TRUE(also) << row.also;
    const std::vector<std::string> console = console_answers(lines);
    ASSERT_EQ(console.size(), lines.size());
    for (std::size_t i = 0; i < s.list.size(); ++i) {
      const Suggestion& one = s.list[i];
      SCOPED_TRACE(one.line + " (" + one.change + ")");
      EXPECT_TRUE(console[i + 1].starts_with(std::string(kHead) + one.verdict))
          << console[i + 1];
      EXPECT_EQ(one.outcome, verdict_outcome(one.verdict_id));
      EXPECT_LT(one.outcome, own.outcome);
    }
  }
}

}  // namespace
}  // namespace tfo
