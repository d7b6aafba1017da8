// Sweeps of whole input lines through the real line parser, the decision and
// the result table, in-process. Every line must give exactly one input error
// message, or exactly one verdict of its pair's branch and the table of its
// pair, with derived sets that keep the promises of the decision.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/line_parser.h"
#include "decision/decide_tfo.h"
#include "decision_expectations.h"
#include "memory_io.h"
#include "report/result_table.h"

namespace tfo {
namespace {

using testing::Branch;

struct InputName {
  std::string_view name;
  CodecType type;
};

// The 17 names a side given by number accepts.
constexpr InputName kInputNames[] = {
    {"HR_AMR", HR_AMR},           {"FR_AMR", FR_AMR},
    {"UMTS_AMR", UMTS_AMR},       {"UMTS_AMR_2", UMTS_AMR_2},
    {"UMTS_AMR2", UMTS_AMR_2},    {"OHR_AMR", OHR_AMR},
    {"FR_AMR-WB", FR_AMR_WB},     {"FR_AMR_WB", FR_AMR_WB},
    {"OHR_AMR-WB", OHR_AMR_WB},   {"OHR_AMR_WB", OHR_AMR_WB},
    {"OFR_AMR-WB", OFR_AMR_WB},   {"OFR_AMR_WB", OFR_AMR_WB},
    {"UMTS_AMR-WB", UMTS_AMR_WB}, {"UMTS_AMR_WB", UMTS_AMR_WB},
    {"GSM_EFR", GSM_EFR},         {"GSM_FR", GSM_FR},
    {"GSM_HR", GSM_HR},
};

constexpr std::string_view kModeNames[8] = {"4.75", "5.15", "5.90", "6.70",
                                            "7.40", "7.95", "10.2", "12.2"};
constexpr std::string_view kWidebandModeNames[5] = {" 6.60", " 8.85", "12.65",
                                                    "15.85", "23.85"};

bool holds(ModeSet set, int bit) { return ((set >> bit) & 1) != 0; }
bool within(ModeSet a, ModeSet b) { return (a & b) == a; }
int modes_in(ModeSet set) {
  int n = 0;
  for (int bit = 0; bit < 8; ++bit) n += holds(set, bit) ? 1 : 0;
  return n;
}

// A holds exactly the modes of B from A's highest mode downwards.
bool lower_part(ModeSet a, ModeSet b) {
  if (a == 0) return false;
  int top = 7;
  while (!holds(a, top)) --top;
  for (int bit = 0; bit <= top; ++bit) {
    if (holds(a, bit) != holds(b, bit)) return false;
  }
  return true;
}

std::string visible(std::string_view text) {
  std::string shown;
  for (char c : text) {
    if (c == '\a') {
      shown += "\\a";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      shown += c;
    }
  }
  return shown;
}

// What the report must print for the record, written from its description.
std::string expected_table(const DecisionContext& c) {
  testing::TableBlock block = testing::expected_table(c.l_Type, c.d_Type);
  if (block == testing::TableBlock::none) return "";
  std::string table = "\n\t" + std::string(testing::kPrintedNames[c.l_Type]) +
                      "\t\t\t\t" +
                      std::string(testing::kPrintedNames[c.d_Type]) + "\n";
  table += "\tMACS = " + std::to_string(c.l_MACS) +
           "\t\t\t\tMACS = " + std::to_string(c.d_MACS) + "\n";
  table += std::string("\tOM   = ") + (c.l_OM != 0 ? "yes" : "no") +
           "\t\t\t\tOM   = " + (c.d_OM != 0 ? "yes" : "no") + "\n";
  table += "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n";
  const bool amr = block == testing::TableBlock::amr;
  const ModeSet columns[] = {c.l_SCS, c.l_ACS, c.iACS, c.oACS,
                             c.cSCS,  c.d_ACS, c.d_SCS};
  for (int bit = amr ? 7 : 4; bit >= 0; --bit) {
    table += amr ? kModeNames[bit] : kWidebandModeNames[bit];
    for (ModeSet set : columns) table += holds(set, bit) ? "\tx" : "\t-";
    table += "\n";
  }
  return table;
}

// The promises on the derived sets that the branch leaves in the record; an
// empty text when all hold.
std::string check_derived_sets(const DecisionContext& c, Branch branch) {
  const ModeSet common_scs = c.l_SCS & c.d_SCS;
  switch (branch) {
    case Branch::narrow_band:
      if (c.c_MACS != (c.l_MACS < c.d_MACS ? c.l_MACS : c.d_MACS)) {
        return "c_MACS is not the smaller MACS";
      }
      if (c.iACS != 0 &&
          !(lower_part(c.iACS, c.l_ACS) && lower_part(c.iACS, c.d_ACS))) {
        return "iACS is no lower part of both ACS";
      }
      if (modes_in(c.iACS) > c.c_MACS) return "iACS holds more than c_MACS";
      [[fallthrough]];
    case Branch::single_mode:
      if (c.cSCS != common_scs) return "cSCS is not the common SCS";
      if (!within(c.iACS, c.cSCS)) return "iACS not within cSCS";
      if (!within(c.oACS, c.cSCS)) return "oACS not within cSCS";
      if (modes_in(c.oACS) > c.c_MACS) return "oACS holds more than c_MACS";
      return "";
    case Branch::fixed_wideband:
      if (c.iACS != 0x07 || c.cSCS != 0x07 || c.oACS != 0x07) {
        return "fixed wideband sets are not the three lowest modes";
      }
      return "";
    case Branch::adaptive_wideband:
      if (c.iACS != (c.l_ACS & c.d_ACS) || c.cSCS != common_scs) {
        return "iACS or cSCS is not the common set";
      }
      if (c.oACS != c.iACS && c.oACS != 0x07 && c.oACS != c.l_ACS &&
          c.oACS != c.d_ACS) {
        return "oACS is none of iACS, the lowest modes and the two ACS";
      }
      if (!within(c.oACS, 0x1F)) return "oACS beyond the wideband modes";
      return "";
    case Branch::identical_gsm:
    case Branch::not_possible:
      if (c.iACS != 0 || c.cSCS != 0 || c.oACS != 0) {
        return "a derived set was computed";
      }
      return "";
  }
  return "unknown branch";
}

struct Sweep {
  testing::Captured captured;
  std::unique_ptr<Output> output = testing::capture_output(captured);
  std::array<std::vector<std::string>, 6> verdicts = {
      testing::verdicts_of(Branch::fixed_wideband),
      testing::verdicts_of(Branch::adaptive_wideband),
      testing::verdicts_of(Branch::narrow_band),
      testing::verdicts_of(Branch::single_mode),
      testing::verdicts_of(Branch::identical_gsm),
      testing::verdicts_of(Branch::not_possible),
  };
  long lines = 0;
  long accepted = 0;
  std::string rejection;  // the message of the last line, if rejected
  int failures = 0;
  std::map<std::string, long> verdict_count;
  std::map<std::string, long> error_count;
};

void clear(Sweep& sweep) {
  sweep.captured.out.clear();
  sweep.captured.err.clear();
  sweep.captured.both.clear();
}

// Runs one line as the main loop would and returns what is wrong with it, or
// an empty text. `accepted` tells whether the parser took the line.
std::string run_line(Sweep& sweep, std::string_view line, bool& accepted) {
  Output& output = *sweep.output;
  const testing::Captured& seen = sweep.captured;
  clear(sweep);
  sweep.rejection.clear();
  DecisionContext context;
  std::string_view rejection = parse_configuration_line(line, context);
  accepted = rejection.empty();
  if (!accepted) write_err(output, rejection);
  flush_output(output);
  if (!accepted) {
    if (!seen.out.empty()) return "standard output on a rejected line";
    if (!testing::is_input_error(seen.err)) {
      return "not exactly one input error: " + visible(seen.err);
    }
    ++sweep.error_count[seen.err];
    sweep.rejection = seen.err;
    return "";
  }
  if (!seen.err.empty()) return "message on an accepted line";

  DecisionContext recorded = context;
  Verdict verdict = decide_TFO(context, output);
  flush_output(output);
  if (!seen.err.empty()) return "internal message: " + visible(seen.err);
  Branch branch = testing::expected_branch(context.l_Type, context.d_Type);
  const std::vector<std::string>& allowed =
      sweep.verdicts[static_cast<int>(branch)];
  if (std::find(allowed.begin(), allowed.end(), seen.out) == allowed.end()) {
    return "verdict not of its branch: " + visible(seen.out);
  }
  ++sweep.verdict_count[seen.out];
  std::string problem = check_derived_sets(context, branch);
  if (!problem.empty()) return problem;

  // Recording the steps changes nothing of the decision.
  const std::string printed = seen.out;
  clear(sweep);
  DecisionSteps steps;
  if (decide_TFO(recorded, output, &steps) != verdict) {
    return "another verdict while recording";
  }
  flush_output(output);
  if (seen.out != printed || !seen.err.empty() ||
      recorded.iACS != context.iACS || recorded.oACS != context.oACS ||
      recorded.cSCS != context.cSCS || recorded.c_MACS != context.c_MACS) {
    return "recording changed the decision: " + visible(seen.out);
  }
  // The tests' branches are listed in the decision's order.
  if (steps.count < 2 || steps.steps[0].kind != StepKind::branch ||
      steps.steps[0].choice != static_cast<int>(branch) ||
      steps.steps[steps.count - 1].kind != StepKind::verdict ||
      steps.steps[steps.count - 1].choice != choice_of(verdict)) {
    return "steps do not run from the branch to the verdict";
  }

  clear(sweep);
  print_result_table(context, output);
  flush_output(output);
  if (!seen.err.empty()) return "message from the table: " + visible(seen.err);
  if (seen.out != expected_table(context)) {
    return "table differs: " + visible(seen.out);
  }
  return "";
}

void check_line(Sweep& sweep, std::string_view line) {
  bool accepted = false;
  std::string problem = run_line(sweep, line, accepted);
  ++sweep.lines;
  if (accepted) ++sweep.accepted;
  if (!problem.empty() && ++sweep.failures <= 10) {
    ADD_FAILURE() << problem << "\n  on the line: " << visible(line);
  }
}

// Every verdict of every branch.
std::set<std::string> all_verdicts() {
  std::set<std::string> texts;
  for (Branch branch :
       {Branch::fixed_wideband, Branch::adaptive_wideband, Branch::narrow_band,
        Branch::single_mode, Branch::identical_gsm, Branch::not_possible}) {
    for (const std::string& text : testing::verdicts_of(branch)) {
      texts.insert(text);
    }
  }
  return texts;
}

std::set<std::string> seen_verdicts(const Sweep& sweep) {
  std::set<std::string> texts;
  for (const auto& [text, count] : sweep.verdict_count) texts.insert(text);
  return texts;
}

// Whether a side given by number accepts the number, from the ranges of the
// preferred configurations. Negative numbers are rejected except for GSM
// types, which take fixed values whatever the number.
bool admits(CodecType type, int number) {
  if (number > 15) return false;
  if (type == HR_AMR && (number == 6 || number == 7 || number > 10)) {
    return false;
  }
  if (type == GSM_EFR || type == GSM_FR || type == GSM_HR) return true;
  if (number < 0) return false;
  if (type == FR_AMR_WB || type == OHR_AMR_WB) return number <= 1;
  if (type == OFR_AMR_WB || type == UMTS_AMR_WB) return number <= 5;
  return true;
}

TEST(Sweep, EveryLineWithBothSidesByNumber) {
  Sweep sweep;
  long wrong_outcome = 0;
  for (const InputName& l : kInputNames) {
    for (int l_number = -1; l_number <= 16; ++l_number) {
      for (const InputName& d : kInputNames) {
        for (int d_number = -1; d_number <= 16; ++d_number) {
          std::string line =
              std::string(l.name) + "  " + std::to_string(l_number) + "\t " +
              std::string(d.name) + " " + std::to_string(d_number) + "\n";
          check_line(sweep, line);
          // Which message, if any, the line must give.
          std::string_view expected_err =
              !admits(l.type, l_number)   ? testing::kInputErrors[0]
              : !admits(d.type, d_number) ? testing::kInputErrors[1]
                                          : "";
          if (sweep.rejection != expected_err && ++wrong_outcome <= 10) {
            ADD_FAILURE() << "expected \"" << visible(expected_err)
                          << "\" on the line: " << visible(line);
          }
        }
      }
    }
  }
  EXPECT_EQ(sweep.failures, 0);
  EXPECT_EQ(wrong_outcome, 0);
  EXPECT_EQ(sweep.lines, 17L * 18 * 17 * 18);
  // Per side 172 of the 306 name and number pairs are admitted.
  EXPECT_EQ(sweep.accepted, 172L * 172);
  // Every verdict but three single-mode ones: they need an adapting side
  // whose SCS lacks the other side's one mode, or two adapting sides
  // without a common mode, and every preferred configuration that may
  // adapt supports all modes but 5.15, which no configuration holds alone.
  const std::string notice(testing::kSingleModeNotice);
  std::set<std::string> expected = all_verdicts();
  expected.erase(notice + "No common mode\nTFO is not possible\n\n");
  expected.erase(notice + "TFO is not possible: No common mode\n\n");
  expected.erase(notice + std::string(testing::kBothAdaptNotice) +
                 "TFO is not possible\n\n");
  EXPECT_EQ(seen_verdicts(sweep), expected);
}

// Random lines of forms 2 and 3: all names and some that are nearly names,
// valid sets and sets that are nearly valid, MACS from -1 to 9, OM letters
// and other characters.
struct LineMaker {
  std::uint64_t state;  // xorshift64, never 0
};

int uniform(LineMaker& maker, int low, int high) {
  maker.state ^= maker.state << 13;
  maker.state ^= maker.state >> 7;
  maker.state ^= maker.state << 17;
  return low + static_cast<int>(maker.state %
                                static_cast<std::uint64_t>(high - low + 1));
}

bool chance(LineMaker& maker, int percent) {
  return uniform(maker, 0, 99) < percent;
}

template <typename T, std::size_t N>
const T& one_of(LineMaker& maker, const T (&choices)[N]) {
  return choices[uniform(maker, 0, static_cast<int>(N) - 1)];
}

constexpr std::string_view kNearNames[] = {
    "fr_amr", "FR_AMR-wb", "UMTS_AMR_3", "GSM", "HR-AMR", "OHR_AMR_", "x",
};
constexpr std::string_view kAmrNames[] = {
    "HR_AMR", "FR_AMR", "UMTS_AMR", "UMTS_AMR_2", "UMTS_AMR2", "OHR_AMR",
};
constexpr std::string_view kGsmNames[] = {"GSM_EFR", "GSM_FR", "GSM_HR"};
constexpr std::string_view kOmTexts[] = {"y", "n", "y", "n", "y",   "n",
                                         "y", "n", "y", "n", "yes", "no",
                                         "Y", "N", "x", "1", "-"};

// Mostly AMR names, so that most accepted lines reach the narrow-band
// decision.
std::string_view any_name(LineMaker& maker, bool explicit_side) {
  int draw = uniform(maker, 0, 99);
  if (draw < 6) return one_of(maker, kNearNames);
  if (draw < 70) return one_of(maker, kAmrNames);
  if (explicit_side && draw < 85) return one_of(maker, kGsmNames);
  return one_of(maker, kInputNames).name;
}

void add_separator(LineMaker& maker, std::string& line) {
  for (int n = uniform(maker, 1, 3); n > 0; --n) {
    line += chance(maker, 25) ? '\t' : ' ';
  }
}

void add_set(LineMaker& maker, ModeSet set, std::string& line) {
  add_separator(maker, line);
  if (chance(maker, 6)) {
    static constexpr std::string_view kNearSets[] = {
        "--------", "x--x-x-",  "xx--x-x-x", "--x",
        "x+x.x0x ", "-.-.-.-.", "XXXXXXXX",
    };
    line += one_of(maker, kNearSets);
    return;
  }
  for (int bit = 7; bit >= 0; --bit) {
    line += !holds(set, bit) ? '-' : chance(maker, 10) ? 'X' : 'x';
  }
}

void add_number(LineMaker& maker, int number, std::string& line) {
  add_separator(maker, line);
  line += std::to_string(number);
}

// Type, ACS, SCS, MACS and OM of an explicit side; mostly consistent, so
// that a good share of the lines is accepted.
void add_explicit_side(LineMaker& maker, std::string& line) {
  std::string_view name = any_name(maker, true);
  auto scs = static_cast<ModeSet>(uniform(maker, 1, 255));
  if (name == "HR_AMR" && chance(maker, 80)) scs &= 0x3F;
  if (scs == 0) scs = 0x01;
  ModeSet acs;
  if (chance(maker, 40)) {
    // One mode of the SCS.
    do {
      acs = static_cast<ModeSet>(1 << uniform(maker, 0, 7));
    } while ((acs & scs) == 0);
  } else {
    acs = static_cast<ModeSet>(scs & uniform(maker, 0, 255));
    if (acs == 0) acs = scs & static_cast<ModeSet>(-scs);
  }
  if (chance(maker, 8)) acs = static_cast<ModeSet>(uniform(maker, 0, 255));
  int macs = chance(maker, 70) ? modes_in(acs) + uniform(maker, 0, 2)
                               : uniform(maker, -1, 9);
  line += name;
  add_set(maker, acs, line);
  add_set(maker, scs, line);
  add_number(maker, macs, line);
  add_separator(maker, line);
  line += one_of(maker, kOmTexts);
}

void make_line(LineMaker& maker, bool both_explicit, std::string& line) {
  line.clear();
  if (both_explicit) {
    add_explicit_side(maker, line);
  } else {
    line += any_name(maker, false);
    add_number(maker, uniform(maker, -1, 16), line);
  }
  add_separator(maker, line);
  add_explicit_side(maker, line);
  if (chance(maker, 4)) line += " and more words";
  if (!chance(maker, 4)) line += chance(maker, 10) ? "\r\n" : "\n";
}

TEST(Sweep, RandomLinesWithExplicitSides) {
  constexpr long kLines = 200000;
  LineMaker maker{28062};
  Sweep sweep;
  std::string line;
  for (long n = 0; n < kLines; ++n) {
    make_line(maker, n % 2 == 1, line);
    check_line(sweep, line);
  }
  EXPECT_EQ(sweep.failures, 0);
  EXPECT_EQ(sweep.lines, kLines);
  // A good share of the lines must reach the decision, and they must reach
  // every verdict but the wideband ones: a distant side given explicitly is
  // never wideband.
  EXPECT_GT(sweep.accepted, kLines / 5);
  std::set<std::string> expected = all_verdicts();
  for (const std::string& text :
       testing::verdicts_of(Branch::adaptive_wideband)) {
    expected.erase(text);
  }
  EXPECT_EQ(seen_verdicts(sweep), expected);
  // Every input error but the two of a distant side given by number, which
  // these forms do not have.
  std::set<std::string> errors;
  for (const auto& [text, count] : sweep.error_count) errors.insert(text);
  std::set<std::string> expected_errors(std::begin(testing::kInputErrors),
                                        std::end(testing::kInputErrors));
  expected_errors.erase(std::string(testing::kInputErrors[1]));
  expected_errors.erase("\a\aERROR: unknown distant codec type\n");
  EXPECT_EQ(errors, expected_errors);
}

}  // namespace
}  // namespace tfo
