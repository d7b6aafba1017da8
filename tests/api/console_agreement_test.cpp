// The public API held to the running console: for every line of one table,
// decide_case must give exactly the bytes that the built tfo writes for the
// same line after its prompt, on standard output and on standard error; and
// run_session on a whole input exactly the console's transcript. The table
// holds a case of every verdict of every branch (the lines of the example
// set), a line of every rejection kind, pairs that print no table, and lines
// at the limits of the console's pieces.
//
// TFO_TOOL is the built console, TFO_SOURCE_DIR the source tree.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "decision_expectations.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using enum Outcome;

constexpr std::string_view kPrompt =
    " \nYour input, please; (e=exit h=help ;=comment):\n\n";
// The separator line and the arrow before every verdict.
const std::string kHead =
    "--------------------------------------------------------------------- \n"
    "==> ";

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view data) {
  std::ofstream file(path, std::ios::binary);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A temporary folder for the console's files, removed at the end.
class WorkDir {
 public:
  WorkDir() {
    std::string name = (fs::temp_directory_path() / "tfo_api_XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~WorkDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The console's transcript for `input` on its standard input: the two
// streams apart, and both in one file as 2>&1 shows them.
Transcript run_console(std::string_view input) {
  WorkDir work;
  const fs::path& dir = work.path();
  write_file(dir / "in", input);
  const std::string tool = "'"s + TFO_TOOL + "'";
  const std::string in = " < '" + (dir / "in").string() + "'";
  Transcript t;
  int status = std::system((tool + in + " > '" + (dir / "out").string() +
                            "' 2> '" + (dir / "err").string() + "'")
                               .c_str());
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (std::system(
          (tool + in + " > '" + (dir / "both").string() + "' 2>&1").c_str()) !=
      status) {
    t.status = -1;  // the two runs must end alike
  }
  t.out = read_file(dir / "out");
  t.err = read_file(dir / "err");
  t.combined = read_file(dir / "both");
  return t;
}

// What the console writes for `line` after its prompt: the bytes between the
// first prompt and the next on standard output, and its standard error.
struct Answer {
  std::string out;
  std::string err;
  int prompts = 0;  // prompts before the exit, one per piece plus the first
};

Answer console_answer(std::string_view line) {
  Transcript t = run_console(std::string(line) + "\ne\n");
  Answer answer;
  answer.err = t.err;
  std::size_t from = t.out.find(kPrompt);
  if (from == std::string::npos) return answer;
  from += kPrompt.size();
  std::size_t to = t.out.find(kPrompt, from);
  answer.out = t.out.substr(from, to - from);
  for (std::size_t at = t.out.find(kPrompt); at != std::string::npos;
       at = t.out.find(kPrompt, at + 1)) {
    ++answer.prompts;
  }
  return answer;
}

struct Line {
  std::string name;
  std::string text;
  std::optional<Outcome> outcome;  // none: rejected
};

// A case of every verdict, the lines of examples/cases.txt, with the meaning
// of the verdict its comment there names.
std::vector<Line> verdict_lines() {
  return {
      // Narrow-band AMR pairs.
      {"equal ACS", "FR_AMR 1 FR_AMR 1", immediate},
      {"FR-HR matching", "FR_AMR 12 HR_AMR 10", immediate},
      {"mismatch resolution", "FR_AMR 1 FR_AMR ---x-x-- xxxxxxxx 2 y",
       after_change},
      {"various reasons", "FR_AMR 0 FR_AMR 2", not_possible},
      {"on iACS", "FR_AMR 1 FR_AMR ---x-x-x ---x-x-x 3 n", immediate},
      {"then optimisation", "FR_AMR 1 FR_AMR ---x-x-x xxxxxxxx 4 y",
       immediate_then_change},
      {"both modify, optimisation", "FR_AMR 13 FR_AMR 15",
       immediate_then_change},
      {"after change to oACS",
       "FR_AMR x------x xxxxxxxx 2 y FR_AMR x----x-- x----x-- 2 n",
       after_change},
      // UMTS_AMR against UMTS_AMR_2.
      {"one common mode", "UMTS_AMR 2 UMTS_AMR_2 2", immediate},
      {"different modes, no adaptation", "UMTS_AMR 2 UMTS_AMR_2 4",
       not_possible},
      {"distant has several modes",
       "UMTS_AMR 11 UMTS_AMR_2 ---x-x-x ---x-x-x 3 n", not_possible},
      {"local adapts",
       "UMTS_AMR ---x-x-x ---x-x-x 3 y UMTS_AMR_2 -----x-- -----x-- 1 n",
       after_change},
      {"local lacks the mode",
       "UMTS_AMR -----x-- -----x-- 1 y UMTS_AMR_2 ---x---- ---x---- 1 n",
       not_possible},
      {"local has several modes", "UMTS_AMR 1 UMTS_AMR_2 -----x-- xxxxxxxx 1 y",
       not_possible},
      {"distant adapts", "UMTS_AMR 4 UMTS_AMR_2 -----x-- xxxxxxxx 1 y",
       after_change},
      {"distant lacks the mode", "UMTS_AMR 7 UMTS_AMR_2 -----x-- ---xxxxx 1 y",
       not_possible},
      {"both adapt",
       "UMTS_AMR x--x-x-x x--x-x-x 4 y UMTS_AMR_2 ---x-x-x ---x-x-x 3 y",
       after_change},
      {"both adapt, no common mode",
       "UMTS_AMR x------- x------- 1 y UMTS_AMR_2 -------x -------x 1 y",
       not_possible},
      // AMR-WB pairs.
      {"FR_AMR-WB takes part", "UMTS_AMR-WB 5 FR_AMR-WB 0", immediate},
      {"15.85 on both", "OFR_AMR-WB 2 UMTS_AMR-WB 3", immediate},
      {"no side modifies", "OFR_AMR-WB 2 UMTS_AMR-WB 4", immediate},
      {"local modifies", "OFR_AMR-WB 1 UMTS_AMR-WB 4", immediate_then_change},
      {"distant modifies", "UMTS_AMR-WB 2 OFR_AMR-WB 1", immediate_then_change},
      {"both, distant ranks above", "OFR_AMR-WB 3 UMTS_AMR-WB 5",
       immediate_then_change},
      {"both, local ranks above", "UMTS_AMR-WB 5 OFR_AMR-WB 3",
       immediate_then_change},
      // GSM and the pairs without TFO: no table follows.
      {"same GSM type", "GSM_EFR 1 GSM_EFR 1", immediate},
      {"UMTS_AMR against FR_AMR", "UMTS_AMR 1 FR_AMR 1", not_possible},
      {"explicit GSM side", "FR_AMR 1 GSM_FR -------- -------- 1 n",
       not_possible},
      {"AMR against AMR-WB", "FR_AMR 1 FR_AMR-WB 0", not_possible},
  };
}

// A line of every rejection kind, in the order of testing::kInputErrors, and
// lines that no form takes.
std::vector<Line> rejected_lines() {
  const char* const kLines[] = {
      "FR_AMR 16 HR_AMR 1",
      "FR_AMR 1 HR_AMR 6",
      "FR_AMR 1 HR_AMR",
      "XX_AMR 1 HR_AMR 1",
      "FR_AMR 1 XX 1",
      "FR_AMR-WB x------- xxxxxxxx 1 n FR_AMR x------- xxxxxxxx 1 n",
      "FR_AMR 1 FR_AMR-WB x------- xxxxxxxx 1 n",
      "FR_AMR x------ xxxxxxxx 1 n FR_AMR x------- xxxxxxxx 1 n",
      "FR_AMR 1 FR_AMR x------ xxxxxxxx 1 n",
      "FR_AMR x------- xxxxxxx 1 n FR_AMR x------- xxxxxxxx 1 n",
      "FR_AMR 1 FR_AMR x------- xxxxxxx 1 n",
      "FR_AMR x------- xxxxxxxx 5 n FR_AMR x------- xxxxxxxx 1 n",
      "FR_AMR 1 FR_AMR x------- xxxxxxxx 5 n",
      "UMTS_AMR x------- xxxxxxxx 9 n UMTS_AMR x------- xxxxxxxx 1 n",
      "FR_AMR 1 UMTS_AMR_2 x------- xxxxxxxx 0 n",
      "FR_AMR x------- xxxxxxxx 1 z FR_AMR x------- xxxxxxxx 1 n",
      "FR_AMR 1 FR_AMR x------- xxxxxxxx 1 z",
      "FR_AMR x------- -xxxxxxx 1 n FR_AMR x------- xxxxxxxx 1 n",
      "FR_AMR 1 FR_AMR x------- -xxxxxxx 1 n",
      "FR_AMR xx------ xxxxxxxx 1 n FR_AMR x------- xxxxxxxx 1 n",
      "FR_AMR 1 FR_AMR xx------ xxxxxxxx 1 n",
      "HR_AMR ---x-x-x x-xxxxxx 3 n FR_AMR ---x-x-x xxxxxxxx 3 n",
      "FR_AMR 1 HR_AMR ---x-x-x x-xxxxxx 3 n",
  };
  std::vector<Line> lines;
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    lines.push_back({"rejection " + std::to_string(i), kLines[i], {}});
  }
  lines.push_back({"empty line", "", {}});
  lines.push_back({"blanks and tabs", " \t  \t", {}});
  lines.push_back({"exit is no command", "exit", {}});
  return lines;
}

// Lines at the edges of what the console reads as one line.
std::vector<Line> edge_lines() {
  const std::string line = "FR_AMR 12 HR_AMR 10";
  const std::string longest = line + std::string(253 - line.size(), ' ');
  return {
      {"253 characters", longest, immediate},
      {"253 characters and CR", longest + "\r", immediate},
      {"CR at the end", line + "\r", immediate},
      {"tabs", "UMTS_AMR-WB\t5\t\tFR_AMR_WB\t0", immediate},
      {"the name UMTS_AMR2", "UMTS_AMR2 2 UMTS_AMR 2", immediate},
      {"blanks around", "  FR_AMR 12 HR_AMR 10  ", immediate},
      {"NUL byte after the number", line + "\0"s, immediate},
      {"NUL byte in a name", "FR_\0AMR 12 HR_AMR 10"s, {}},
      {"CR inside, a blank to the parser", "FR_AMR\r12 HR_AMR 10", immediate},
  };
}

void check_line(const Line& line, std::set<std::string>& verdicts,
                std::set<std::string>& errors) {
  SCOPED_TRACE(line.name + ": \"" + line.text + "\"");
  const CaseResult r = decide_case(line.text);
  const Answer console = console_answer(line.text);
  EXPECT_EQ(r.output, console.out);
  EXPECT_EQ(r.errors, console.err);
  EXPECT_EQ(console.prompts, 2);  // the line was one piece
  EXPECT_EQ(r.accepted, line.outcome.has_value());
  if (r.accepted) {
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.outcome, line.outcome);
    EXPECT_TRUE(r.output.starts_with(kHead + r.verdict)) << r.output;
    verdicts.insert(r.verdict);
  } else {
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.verdict, "");
    errors.insert(r.errors);
  }
}

TEST(ConsoleAgreement, EveryVerdictOfEveryBranch) {
  std::set<std::string> verdicts;
  std::set<std::string> errors;
  for (const Line& line : verdict_lines()) check_line(line, verdicts, errors);
  EXPECT_TRUE(errors.empty());
  // Every text of every branch once at least.
  std::set<std::string> expected;
  for (testing::Branch branch :
       {testing::Branch::fixed_wideband, testing::Branch::adaptive_wideband,
        testing::Branch::narrow_band, testing::Branch::single_mode,
        testing::Branch::identical_gsm, testing::Branch::not_possible}) {
    for (const std::string& text : testing::verdicts_of(branch)) {
      expected.insert(text);
    }
  }
  EXPECT_EQ(verdicts, expected);
}

TEST(ConsoleAgreement, EveryRejectionKind) {
  std::set<std::string> verdicts;
  std::set<std::string> errors;
  for (const Line& line : rejected_lines()) check_line(line, verdicts, errors);
  EXPECT_TRUE(verdicts.empty());
  EXPECT_EQ(errors, std::set<std::string>(std::begin(testing::kInputErrors),
                                          std::end(testing::kInputErrors)));
}

TEST(ConsoleAgreement, LinesAtTheEdges) {
  std::set<std::string> verdicts;
  std::set<std::string> errors;
  for (const Line& line : edge_lines()) check_line(line, verdicts, errors);
}

// A line that the console reads in pieces is answered by its first piece,
// as the console answers it, and says how many there are; a line feed in
// the line, where the console would read two lines, is the library's own
// rejection.
TEST(ConsoleAgreement, LongLinesByTheirFirstPieceLineFeedsRejected) {
  const std::string line = "FR_AMR 12 HR_AMR 10";
  const std::string gap(250, ' ');
  struct Long {
    const char* name;
    std::string text;
    std::size_t pieces;
    bool accepted;
  };
  const Long kLongLines[] = {
      {"254 characters: then the newline alone", line + std::string(235, ' '),
       2, true},
      {"three pieces", line + gap + "FR_AMR 1 FR_AMR 1" + gap + "x", 3, true},
      {"a second CR is the 254th character",
       line + std::string(234, ' ') + "\r\r", 2, true},
      {"the first piece rejected", std::string(300, 'x'), 2, false},
      {"a field cut between pieces", std::string(250, ' ') + line, 2, false},
  };
  for (const Long& c : kLongLines) {
    SCOPED_TRACE(c.name);
    const CaseResult r = decide_case(c.text);
    const Answer console = console_answer(c.text);
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.pieces, c.pieces);
    EXPECT_EQ(console.prompts, static_cast<int>(c.pieces) + 1);
    EXPECT_EQ(r.output, console.out);
    // The console's standard error goes on with the later pieces'.
    EXPECT_TRUE(console.err.starts_with(r.errors)) << console.err;
    EXPECT_TRUE(r.note.starts_with("The line has ")) << r.note;
  }

  const std::string two_lines = "FR_AMR 12 HR_AMR 10\nFR_AMR 1 FR_AMR 1";
  CaseResult r = decide_case(two_lines);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, "tfo: line holds a line feed\n");
  EXPECT_EQ(console_answer(two_lines).prompts, 3);
}

void expect_session(const std::string& name, const std::string& input) {
  SCOPED_TRACE(name);
  const Transcript api = run_session(input);
  const Transcript console = run_console(input);
  EXPECT_EQ(api.out, console.out);
  EXPECT_EQ(api.err, console.err);
  EXPECT_EQ(api.combined, console.combined);
  EXPECT_EQ(api.status, console.status);
}

TEST(RunSession, TheExampleSet) {
  const fs::path examples = fs::path(TFO_SOURCE_DIR) / "examples";
  const Transcript t = run_session(read_file(examples / "cases.txt"));
  EXPECT_EQ(t.out, read_file(examples / "cases.expected"));
  EXPECT_EQ(t.err, "");
  EXPECT_EQ(t.combined, t.out);
  EXPECT_EQ(t.status, 0);
  expect_session("examples/cases.txt", read_file(examples / "cases.txt"));
}

// Every transcript of tests/e2e: its expected files, and the console on it.
TEST(RunSession, TheEndToEndTranscripts) {
  const fs::path cases = fs::path(TFO_SOURCE_DIR) / "tests/e2e/cases";
  int seen = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(cases)) {
    if (entry.path().extension() != ".in") continue;
    ++seen;
    fs::path base = entry.path();
    base.replace_extension();
    SCOPED_TRACE(base.filename().string());
    const Transcript t = run_session(read_file(entry.path()));
    EXPECT_EQ(t.out, read_file(base.string() + ".out"));
    EXPECT_EQ(t.err, fs::exists(base.string() + ".err")
                         ? read_file(base.string() + ".err")
                         : "");
    EXPECT_EQ(t.status, 0);
    expect_session(base.filename().string(), read_file(entry.path()));
  }
  EXPECT_GE(seen, 20);
}

TEST(RunSession, BothStreamsInOnePipe) {
  const fs::path order = fs::path(TFO_SOURCE_DIR) / "tests/order";
  EXPECT_EQ(run_session(read_file(order / "mixed.in")).combined,
            read_file(order / "mixed.both"));
}

TEST(RunSession, InputsWithoutLineStructure) {
  expect_session("nothing", "");
  expect_session("no newline at the end", "FR_AMR 12 HR_AMR 10");
  expect_session("CRLF and a rejection", "FR_AMR 16 HR_AMR 1\r\nh\r\ne\r\n");
  expect_session("a long line", std::string(700, 'x') + "\nFR_AMR 1 FR_AMR 1");
  expect_session("NUL bytes", "\0FR_AMR 1\0 FR_AMR 1\n\0\0\n"s);
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "FR_AMR 12 HR_AMR 10\nFR_AMR 16 X\n";
  expect_session("more than a block of both streams", many);
}

}  // namespace
}  // namespace tfo
