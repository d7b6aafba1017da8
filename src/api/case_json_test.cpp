// The JSON object of one case, from records made by hand so that every key
// and every null can be seen; the escaping of its strings is json_text's,
// and the real parsers read whole files of them in tests/query.

#include "api/case_json.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "api/json_text.h"

namespace tfo {
namespace {

// Sets what the JSON shows of a side; the codec's `type` keeps its default, since the writer reads
// type_name alone.
SideConfig side(std::string name, std::uint8_t ACS, std::uint8_t SCS, int MACS,
                bool OM, Given given, int number) {
  SideConfig config;
  config.type_name = std::move(name);
  config.ACS = ACS;
  config.SCS = SCS;
  config.MACS = MACS;
  config.OM = OM;
  config.given = given;
  config.number = number;
  return config;
}

// FR_AMR 12 against HR_AMR 10, as decided.
CaseResult help_example() {
  CaseResult r;
  r.accepted = true;
  // The two newlines at the end must not appear in the expected JSON, which shows that the verdict
  // is trimmed.
  r.verdict =
      "Immediate TFO on iACS; FR-HR Matching; no further optimisation\n\n";
  r.verdict_id = Verdict::fr_hr_matching;
  r.outcome = Outcome::immediate;
  r.form = Form::both_by_number;
  // The highest bit is the first character: 0x4D is 0100 1101, read as "-x--xx-x", and 0x1D is
  // 0001 1101, read as "---xxx-x".
  r.local = side("FR_AMR", 0x4D, 0x4D, 4, false, Given::number, 12);
  r.distant = side("HR_AMR", 0x1D, 0x1D, 4, false, Given::number, 10);
  // The modes both sides have: 0x4D & 0x1D = 0x0D, or "----xx-x".
  r.iACS = 0x0D;
  r.oACS = 0x0D;
  r.cSCS = 0x0D;
  r.c_MACS = 4;
  // The quotes inside the second step check that steps are escaped one by one.
  r.explanation = {"first step", "second \"step\""};
  return r;
}

// A record no line gives, which puts a wideband side, whose five modes fill
// the last five characters of its sets, beside an explicit one.
CaseResult wideband_and_explicit() {
  CaseResult r;
  r.accepted = true;
  r.verdict = "Immediate TFO - no Modification necessary\n";
  r.verdict_id = Verdict::wideband_no_modification;
  r.outcome = Outcome::immediate;
  r.form = Form::distant_explicit;
  r.local = side("UMTS_AMR-WB", 0x17, 0x1F, 4, true, Given::number, 5);
  // The -1 must not reach the JSON: an explicit side shows null because of its `given`, not
  // because of the number.
  r.distant = side("FR_AMR", 0x95, 0xFF, 4, true, Given::explicit_sets, -1);
  r.iACS = 0x07;
  r.oACS = 0x07;
  r.cSCS = 0x07;
  r.c_MACS = 0;  // a wideband pair has no common MACS
  // The explanation stays empty, so the expected steps are [] and not null, which is kept for
  // rejected lines.
  return r;
}

// `accepted` is left at its default, which the rows expect to print as false. The verdict and
// sides stay unset, since a rejected tail writes null for them.
CaseResult rejected(std::string errors, std::optional<Form> form) {
  CaseResult r;
  r.errors = std::move(errors);
  r.form = form;
  return r;
}

// One record and the complete object expected for it, so a row fixes the order of the keys as well
// as their values.
struct JsonRow {
  const char* name;
  std::string text;
  CaseResult result;
  LineOrigin origin;
  std::string json;
};

const JsonRow kRows[] = {
    {"both sides by number",
     "FR_AMR 12 HR_AMR 10",
     help_example(),
     {3, 1},
     R"({"line":3,"piece":1,"text":"FR_AMR 12 HR_AMR 10","accepted":true,)"
     R"("error":null,"verdict":"Immediate TFO on iACS; FR-HR Matching; no )"
     R"(further optimisation","verdict_name":"fr_hr_matching",)"
     R"("outcome":"immediate","form":1,)"
     R"("local":{"type":"FR_AMR","given":"number","number":12,)"
     R"("ACS":"-x--xx-x","SCS":"-x--xx-x","MACS":4,"OM":"n"},)"
     R"("distant":{"type":"HR_AMR","given":"number","number":10,)"
     R"("ACS":"---xxx-x","SCS":"---xxx-x","MACS":4,"OM":"n"},)"
     R"("iACS":"----xx-x","oACS":"----xx-x","cSCS":"----xx-x","c_MACS":4,)"
     R"("steps":["first step","second \"step\""]})"},
    {"wideband sets, an explicit side, a later piece",
     "UMTS_AMR-WB 5 FR_AMR x--x-x-x xxxxxxxx 4 y",
     wideband_and_explicit(),
     {1, 2},
     R"({"line":1,"piece":2,"text":"UMTS_AMR-WB 5 FR_AMR x--x-x-x xxxxxxxx )"
     R"(4 y","accepted":true,"error":null,"verdict":"Immediate TFO - no )"
     R"(Modification necessary","verdict_name":"wideband_no_modification",)"
     R"("outcome":"immediate","form":2,)"
     R"("local":{"type":"UMTS_AMR-WB","given":"number","number":5,)"
     R"("ACS":"---x-xxx","SCS":"---xxxxx","MACS":4,"OM":"y"},)"
     R"("distant":{"type":"FR_AMR","given":"explicit","number":null,)"
     R"("ACS":"x--x-x-x","SCS":"xxxxxxxx","MACS":4,"OM":"y"},)"
     R"("iACS":"-----xxx","oACS":"-----xxx","cSCS":"-----xxx","c_MACS":null,)"
     R"("steps":[]})"},
    {"rejected after its form matched",
     "FR_AMR 16 HR_AMR 1",
     rejected("\a\aERROR in local Codec Type: This Preferred Configuration "
              "is not allowed \n",
              Form::both_by_number),
     {},
     R"({"line":1,"piece":1,"text":"FR_AMR 16 HR_AMR 1","accepted":false,)"
     R"("error":"ERROR in local Codec Type: This Preferred Configuration is )"
     R"(not allowed","verdict":null,"verdict_name":null,"outcome":null,)"
     R"("form":1,"local":null,"distant":null,"iACS":null,"oACS":null,)"
     R"("cSCS":null,"c_MACS":null,"steps":null})"},
    {"rejected without a form",
     "\t\x01x",
     rejected("\a\aERROR! This combination of parameters is not supported "
              "by this program\n",
              std::nullopt),
     {7, 1},
     R"({"line":7,"piece":1,"text":"\t\u0001x","accepted":false,)"
     R"("error":"ERROR! This combination of parameters is not supported by )"
     R"(this program","verdict":null,"verdict_name":null,"outcome":null,)"
     R"("form":null,"local":null,"distant":null,"iACS":null,"oACS":null,)"
     R"("cSCS":null,"c_MACS":null,"steps":null})"},
};

TEST(CaseJsonTest, EveryKeyOfAcceptedAndRejectedLines) {
  for (const JsonRow& row : kRows) {
    // No suggestions are passed, so the whole-string comparison also proves that their two keys
    // are absent.
    EXPECT_EQ(case_json(row.text, row.result, row.origin), row.json)
        << row.name;
  }
}

// The tail of a rejected line is written without allocating, the bells
// taken out piece by piece; its message is the plain one all the same.
TEST(CaseJsonTest, RejectedTailCarriesThePlainMessage) {
  // The messages put bells at the start, between two errors, after the last newline and next to
  // characters that need escaping. "\a\a\n\a" and "" both leave nothing, so the error must be an
  // empty string, not null.
  const std::string_view messages[] = {
      "\a\aERROR: l_ACS not 8 chars long\n",
      "\a\aERROR: l_ACS not 8 chars long\n\a\aERROR: d_OM not 'y' or 'n'\n",
      "ERROR: More modes in l_ACS than what l_MACS allows \n\a",
      "ERR\aOR \"x\"\a\\\a\t\a \n",
      "\a\a\n\a",
      "",
  };
  for (std::string_view errors : messages) {
    SCOPED_TRACE(testing::PrintToString(std::string(errors)));
    std::string expected = R"(,"accepted":false,"error":)";
    // The expected message takes the other route, plain_message and then one escaping, so the
    // piecewise writer is checked against separate code.
    append_json_string(expected, plain_message(errors));
    expected += R"(,"verdict":null,"verdict_name":null,"outcome":null,)"
                R"("form":3,"local":null,"distant":null,"iACS":null,)"
                R"("oACS":null,"cSCS":null,"c_MACS":null,"steps":null})";
    // The buffer has exactly the promised size, so the writer gets no more room than
    // rejected_tail_bound says it needs.
    std::string tail(rejected_tail_bound(errors), '\0');
    char* end = write_rejected_tail(tail.data(), errors, Form::both_explicit);
    tail.resize(static_cast<std::size_t>(end - tail.data()));
    EXPECT_EQ(tail, expected);
  }
}

TEST(CaseJsonTest, SuggestionsFollowTheSteps) {
  Suggestions suggestions;
  suggestions.accepted = true;
  Suggestion better;
  better.line = "FR_AMR 12 HR_AMR 9";
  better.verdict = "Immediate TFO on iACS\n\n";
  better.outcome = Outcome::immediate;
  // The escaped bytes are the UTF-8 form of an arrow, expected to pass into the JSON unchanged.
  better.change = "distant: 10 \xe2\x86\x92 9";
  suggestions.list = {better, better};
  // Two entries that differ only in outcome show the comma between objects and that each one
  // writes its own outcome.
  suggestions.list[1].outcome = Outcome::after_change;
  std::string json = case_json("x", help_example(), {}, &suggestions);
  std::string one = R"({"line":"FR_AMR 12 HR_AMR 9","outcome":"immediate",)"
                    R"("verdict":"Immediate TFO on iACS","change":"distant: )"
                    "10 \xe2\x86\x92 9\"}";
  std::string two = one;
  // 9 is the length of "immediate". The search is case-sensitive, so it finds the outcome and not
  // the "Immediate" that opens the verdict.
  two.replace(two.find("immediate"), 9, "after_change");
  std::string expected = R"("steps":["first step","second \"step\""],)"
                         R"("suggestions":[)" +
                         one + ',' + two + R"(],"why_no_suggestions":null})";
  // Stops the test first if the JSON is too short; otherwise the subtraction below would wrap and
  // substr would throw.
  ASSERT_GE(json.size(), expected.size());
  EXPECT_EQ(json.substr(json.size() - expected.size()), expected);

  // An empty list for a case with none, and why as a string; null where
  // suggest() refused, and no reason.
  suggestions.list.clear();
  suggestions.why_none_text = "the case \"already\" gives immediate TFO";
  EXPECT_TRUE(case_json("x", help_example(), {}, &suggestions)
                  .ends_with(R"("suggestions":[],"why_no_suggestions":)"
                             R"("the case \"already\" gives immediate TFO"})"));
  // A default Suggestions counts as refused: the list is null, and so is the reason.
  Suggestions refused;
  EXPECT_TRUE(
      case_json("x", rejected("\a\aERROR\n", std::nullopt), {}, &refused)
          .ends_with(R"("steps":null,"suggestions":null,)"
                     R"("why_no_suggestions":null})"));
}

// Runs a real decision instead of a handmade record, and looks for fragments only, so the test
// does not depend on the wording of verdict or steps.
TEST(CaseJsonTest, AllOfTheRecordFromTheDecision) {
  // The record that decide_case fills gives the keys their values.
  CaseResult r = decide_case("FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3 n");
  std::string json = case_json("FR_AMR 12 HR_AMR ---x-x-x --xxxxxx 3 n", r);
  for (std::string_view part :
       {R"("verdict_name":")", R"("form":2,)",
        R"("distant":{"type":"HR_AMR","given":"explicit","number":null,)"
        R"("ACS":"---x-x-x","SCS":"--xxxxxx","MACS":3,"OM":"n"})"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
  }
  // The expected name comes from the record's own verdict_id, so the test checks that the two
  // agree without fixing which verdict the line gets.
  EXPECT_NE(json.find(std::string(R"("verdict_name":")") +
                      std::string(verdict_name(r.verdict_id)) + '"'),
            std::string::npos);
}

}  // namespace
}  // namespace tfo
