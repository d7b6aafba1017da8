#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/help_text.h"
#include "memory_io.h"

namespace tfo {
namespace {

const std::string kPrompt =
    " \nYour input, please; (e=exit h=help ;=comment):\n\n";
const std::string kSeparator = std::string(69, '-') + " \n";
const std::string kOk = " OK exit now\n";
const std::string kBanner = std::string(75, '=') + "\n" +
                            "Exiting TFO Quorveldane" + std::string(52, ' ') +
                            "\n" + std::string(75, '=') + "\n";
const std::string kNoForm =
    "\a\aERROR! This combination of parameters is not supported by this "
    "program\n";

// The help text's content is checked on its own; here it is a block of the
// transcript.
std::string help() {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  print_help(*output);
  return testing::flushed(*output, captured).out;
}

// Both streams in the order written, after running the whole dialogue on
// `text` served in reads of at most `chunk` bytes.
std::string transcript(const std::string& text,
                       std::size_t chunk = kInputBlockSize) {
  testing::MemorySource source{text, chunk};
  auto input = testing::memory_input(source);
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  EXPECT_EQ(run_dialogue(*input, *output), 0);
  return captured.both;
}

TEST(Dialogue, EmptyInputPrintsHelpPromptAndBanner) {
  testing::MemorySource source;
  testing::Captured captured;
  auto input = testing::memory_input(source);
  auto output = testing::capture_output(captured);
  EXPECT_EQ(run_dialogue(*input, *output), 0);
  EXPECT_EQ(captured.out, help() + kPrompt + kBanner);
  EXPECT_EQ(captured.out.size(), 30u * 70 + 50 + 3 * 76);
  EXPECT_EQ(captured.err, "");
}

TEST(Dialogue, FirstCommentSwitchesEchoOnForGood) {
  const std::string input =
      "FR_AMR 1 FR_AMR\n"
      "; first remark\n"
      ";\n"
      "bad line\n"
      "\n"
      "  h  more words\n"
      "e\n";
  const std::string expected =
      help() + kPrompt + kNoForm + kPrompt +  // not echoed yet
      "; first remark\n;\nbad line\n" + kNoForm + kPrompt + "\n" + kNoForm +
      kPrompt + "  h  more words\n" + help() + kPrompt + "e\n" + kOk + kBanner;
  EXPECT_EQ(transcript(input), expected);
}

TEST(Dialogue, CommandsIgnoreTheWordsAfterThem) {
  EXPECT_EQ(transcript("h now please\ne and more\nGSM_EFR 1 GSM_EFR 1\n"),
            help() + kPrompt + help() + kPrompt + kOk + kBanner);
  EXPECT_EQ(transcript(" \t\ve\n"), help() + kPrompt + kOk + kBanner);
}

TEST(Dialogue, OnlyTheExactTokensAreCommands) {
  std::string expected = help() + kPrompt;
  for (int i = 0; i < 8; ++i) expected += kNoForm + kPrompt;
  // ";x" and ";;" are no comments, so echo stays off.
  EXPECT_EQ(transcript("E\nexit\nend\nhelp\nH\n;x\n;;\nhe\n"),
            expected + kBanner);
}

TEST(Dialogue, EndOfInputAfterACommentNeedsNoExitCommand) {
  EXPECT_EQ(transcript("; remark\n"),
            help() + kPrompt + "; remark\n" + kBanner);
  // The last line has no newline and is echoed as it is.
  EXPECT_EQ(
      transcript("\t;\tremark\nfoo"),
      help() + kPrompt + "\t;\tremark\nfoo" + kNoForm + kPrompt + kBanner);
}

TEST(Dialogue, AcceptedLineGetsSeparatorAndVerdict) {
  const std::string verdict = "Immediate TFO\n\n";
  EXPECT_EQ(
      transcript("GSM_EFR 1 GSM_EFR 1\n"),
      help() + kPrompt + kSeparator + "==> " + verdict + kPrompt + kBanner);
  // With echo on, the accepted line is echoed before the separator.
  EXPECT_EQ(transcript("; a\n;b\nGSM_FR 3 GSM_FR x x 1 n\ne\n"),
            help() + kPrompt + "; a\n;b\n" + kNoForm + kPrompt +
                "GSM_FR 3 GSM_FR x x 1 n\n" + kSeparator + "==> " + verdict +
                kPrompt + "e\n" + kOk + kBanner);
}

TEST(Dialogue, LongLinesAndCrlfInPieces) {
  // The first 254 characters are one case, the rest of the line another.
  const std::string first_piece =
      "GSM_EFR 1 GSM_EFR 1" + std::string(254 - 19, ' ');
  const std::string input = "; c\r\n" + first_piece + "e\r\n";
  const std::string expected = help() + kPrompt + "; c\n" + first_piece +
                               kSeparator + "==> Immediate TFO\n\n" + kPrompt +
                               "e\n" + kOk + kBanner;
  for (std::size_t chunk :
       {kInputBlockSize, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(transcript(input, chunk), expected);
  }
}

// A record as a previous case might have left it.
DecisionContext used_context() {
  DecisionContext context;
  context.l_Type = context.d_Type = UMTS_AMR;
  context.l_ACS = context.d_ACS = 0x95;
  context.l_SCS = context.d_SCS = 0xFF;
  context.l_MACS = context.d_MACS = 4;
  context.l_OM = context.d_OM = 1;
  context.oACS = 0x11;
  context.cSCS = 0x22;
  context.iACS = 0x33;
  context.c_MACS = 4;
  return context;
}

TEST(Dialogue, DerivedSetsAreClearedBeforeThePrompt) {
  struct Case {
    std::string input;
    PromptEnd result;
  };
  const Case cases[] = {
      {"", PromptEnd::input_end},
      {"; remark\nh\nbad\ne\n", PromptEnd::exit},
      {"GSM_EFR 1 GSM_EFR 1\n", PromptEnd::accepted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    testing::MemorySource source{c.input};
    auto input = testing::memory_input(source);
    testing::Captured captured;
    auto output = testing::capture_output(captured);
    DecisionContext context = used_context();
    int echo_input = 0;
    EXPECT_EQ(read_configuration(context, echo_input, *input, *output),
              c.result);
    EXPECT_EQ(context.oACS, 0);
    EXPECT_EQ(context.cSCS, 0);
    EXPECT_EQ(context.iACS, 0);
    EXPECT_EQ(context.c_MACS, 4);  // not a derived set: left alone
    if (c.result != PromptEnd::accepted) {
      // No line was accepted: the configuration is the one left before.
      const DecisionContext before = used_context();
      EXPECT_EQ(context.l_Type, before.l_Type);
      EXPECT_EQ(context.l_ACS, before.l_ACS);
      EXPECT_EQ(context.d_SCS, before.d_SCS);
      EXPECT_EQ(context.d_OM, before.d_OM);
    } else {
      EXPECT_EQ(context.l_Type, GSM_EFR);
      EXPECT_EQ(context.d_Type, GSM_EFR);
    }
  }
}

TEST(Dialogue, EchoFlagLastsAcrossPromptCycles) {
  testing::MemorySource source{"; on\nGSM_EFR 1 GSM_EFR 1\nbad\n"};
  auto input = testing::memory_input(source);
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  DecisionContext context;
  int echo_input = 0;
  EXPECT_EQ(read_configuration(context, echo_input, *input, *output),
            PromptEnd::accepted);
  EXPECT_EQ(echo_input, 1);
  EXPECT_EQ(read_configuration(context, echo_input, *input, *output),
            PromptEnd::input_end);
  EXPECT_EQ(echo_input, 1);
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.out, kPrompt + "; on\nGSM_EFR 1 GSM_EFR 1\n" + kPrompt +
                              "bad\n" + kPrompt);
  EXPECT_EQ(captured.err, kNoForm);
}

// The writer holds the dialogue's output until it waits for input or ends.
TEST(Dialogue, EndsWithEverythingWritten) {
  testing::MemorySource source{"GSM_EFR 1 GSM_EFR 1\ne\n"};
  testing::Captured captured;
  auto input = testing::memory_input(source);
  auto output = testing::capture_output(captured);
  EXPECT_EQ(run_dialogue(*input, *output), 0);
  const std::string banner_end = kOk + kBanner;
  ASSERT_GE(captured.out.size(), banner_end.size());
  EXPECT_EQ(captured.out.substr(captured.out.size() - banner_end.size()),
            banner_end);
  // Help text and prompt before the one read that took both lines, the
  // rest at the end.
  EXPECT_EQ(captured.writes, 2);
  EXPECT_EQ(source.reads, 1);
}

}  // namespace
}  // namespace tfo
