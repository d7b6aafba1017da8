#include "config/line_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "side_fields.h"

namespace tfo {
namespace {

using namespace std::string_literals;

// The ten configuration fields of a case.
struct Record {
  CodecType l_Type;
  ModeSet l_ACS;
  ModeSet l_SCS;
  std::int32_t l_MACS;
  std::int32_t l_OM;
  CodecType d_Type;
  ModeSet d_ACS;
  ModeSet d_SCS;
  std::int32_t d_MACS;
  std::int32_t d_OM;
  bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << "{" << r.l_Type << " " << int{r.l_ACS} << " " << int{r.l_SCS}
            << " " << r.l_MACS << " " << r.l_OM << " | " << r.d_Type << " "
            << int{r.d_ACS} << " " << int{r.d_SCS} << " " << r.d_MACS << " "
            << r.d_OM << "}";
}

Record record_of(const DecisionContext& c) {
  return {c.l_Type, c.l_ACS, c.l_SCS, c.l_MACS, c.l_OM,
          c.d_Type, c.d_ACS, c.d_SCS, c.d_MACS, c.d_OM};
}

const std::string kNoForm =
    "\a\aERROR! This combination of parameters is not supported by this "
    "program\n";
const std::string kUnknownLocal = "\a\aERROR: unknown local Codec Type\n";
const std::string kUnknownDistant = "\a\aERROR: unknown distant codec type\n";
const std::string kLocalNotHere =
    "\a\aERROR: local Codec Type not allowed here\n";
const std::string kDistantNotHere =
    "\a\aERROR: distant Codec Type not allowed here\n";
const std::string kLocalNumber =
    "\a\aERROR in local Codec Type: This Preferred Configuration is not "
    "allowed \n";
const std::string kDistantNumber =
    "\a\aERROR in distant Codec Type: This Preferred Configuration is not "
    "allowed \n";

const Record kNone = {};

struct Case {
  std::string line;
  std::string message;  // empty for an accepted line
  Record record;        // for an accepted line
};

void check_lines(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(::testing::PrintToString(c->line));
    DecisionContext context = testing::marked_context();
    EXPECT_EQ(parse_configuration_line(c->line, context), c->message);
    if (c->message.empty()) {
      EXPECT_EQ(record_of(context), c->record);
    }
    // The derived sets and the common MACS belong to the decision.
    const DecisionContext marked = testing::marked_context();
    EXPECT_EQ(context.oACS, marked.oACS);
    EXPECT_EQ(context.cSCS, marked.cSCS);
    EXPECT_EQ(context.iACS, marked.iACS);
    EXPECT_EQ(context.c_MACS, marked.c_MACS);
  }
}

TEST(LineParser, HelpTextExamplesAreAccepted) {
  const Record gsm_efr = {GSM_EFR, 0, 0, 1, 0, GSM_EFR, 0, 0, 1, 0};
  const Record fr12_hr10 = {FR_AMR, 0x4D, 0x4D, 4, 0, HR_AMR, 0x1D, 0x1D, 4, 0};
  const Record fr_hr = {FR_AMR, 149, 255, 4, 1, HR_AMR, 21, 63, 3, 0};
  const Record umts = {UMTS_AMR, 128, 255, 1, 0, UMTS_AMR_2, 128, 255, 1, 0};
  const Record umts2_hr = {UMTS_AMR_2, 0x95, 0x95, 4, 0, HR_AMR, 21, 63, 3, 0};
  const Record wb = {UMTS_AMR_WB, 0x17, 0x1F, 4, 1, FR_AMR_WB, 7, 7, 3, 0};
  const Case cases[] = {
      {"GSM_EFR     1                        GSM_EFR    1", "", gsm_efr},
      {"FR_AMR      12                       HR_AMR     10", "", fr12_hr10},
      {"FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 n",
       "", fr_hr},
      {"UMTS_AMR    x------- xxxxxxxx 1 n    UMTS_AMR_2 x------- xxxxxxxx 1 n",
       "", umts},
      {"UMTS_AMR_2  1                        HR_AMR     ---x-x-x --xxxxxx 3 n",
       "", umts2_hr},
      {"UMTS_AMR-WB 5                        FR_AMR-WB  0", "", wb},
      // The same lines as the help text prints them, padded and with their
      // newline.
      {"GSM_EFR     1                        GSM_EFR    1                    "
       "\n",
       "", gsm_efr},
      {"FR_AMR      12                       HR_AMR     10                   "
       "\n",
       "", fr12_hr10},
      {"UMTS_AMR-WB 5                        FR_AMR-WB  0                    "
       "\n",
       "", wb},
      {"FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 "
       "n\n",
       "", fr_hr},
      // Tabs and the other white space characters separate as well.
      {"FR_AMR\tx--x-x-x\vxxxxxxxx\f4\ry\t\tHR_AMR ---x-x-x --xxxxxx 3 n\r\n",
       "", fr_hr},
  };
  check_lines(std::begin(cases), std::end(cases));
}

TEST(LineParser, AcceptedLines) {
  const Case cases[] = {
      // Forms are tried in order: a line that fits form 1 is read as form 1,
      // whatever follows.
      {"FR_AMR 1 HR_AMR 1 xxxxxxxx xxxxxxxx 3 n",
       "",
       {FR_AMR, 0x95, 0x95, 4, 0, HR_AMR, 0x15, 0x15, 3, 0}},
      {"GSM_FR 1 GSM_FR 5 y GSM_HR a b 7 n",
       "",
       {GSM_FR, 0, 0, 1, 0, GSM_FR, 0, 0, 1, 0}},
      {"FR_AMR 15 FR_AMR 0",
       "",
       {FR_AMR, 0xA5, 0xFD, 4, 1, FR_AMR, 0x01, 0x01, 1, 0}},
      // A local ACS that begins with a digit gives form 1 three fields and
      // form 2 none to go on with; form 3 reads it after the local type.
      {"FR_AMR 1--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n",
       "",
       {FR_AMR, 21, 255, 4, 1, HR_AMR, 21, 63, 3, 0}},
      // UMTS_AMR2 stands for UMTS_AMR_2 in every form.
      {"UMTS_AMR2 3 UMTS_AMR2 4",
       "",
       {UMTS_AMR_2, 0x08, 0x08, 1, 0, UMTS_AMR_2, 0x10, 0x10, 1, 0}},
      {"UMTS_AMR2 3 UMTS_AMR2 x------- xxxxxxxx 1 n",
       "",
       {UMTS_AMR_2, 0x08, 0x08, 1, 0, UMTS_AMR_2, 128, 255, 1, 0}},
      {"UMTS_AMR2 x------- x------- 1 y UMTS_AMR2 -x------ -x------ 1 n",
       "",
       {UMTS_AMR_2, 128, 128, 1, 1, UMTS_AMR_2, 64, 64, 1, 0}},
      // Form 2 takes any of the 17 names for the local side.
      {"FR_AMR_WB 1 FR_AMR x--x-x-x x--x-x-x 4 n",
       "",
       {FR_AMR_WB, 7, 7, 3, 0, FR_AMR, 149, 149, 4, 0}},
      {"OFR_AMR-WB 3 UMTS_AMR xxxxxxxx xxxxxxxx 8 y",
       "",
       {OFR_AMR_WB, 0x0F, 0x1F, 4, 1, UMTS_AMR, 255, 255, 8, 1}},
      // The distant OM is the last field: the rest of its word is ignored.
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx 4 yes",
       "",
       {FR_AMR, 0x95, 0x95, 4, 0, FR_AMR, 149, 255, 4, 1}},
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx 4 no",
       "",
       {FR_AMR, 0x95, 0x95, 4, 0, FR_AMR, 149, 255, 4, 0}},
      {"FR_AMR x--x-x-x xxxxxxxx 4 n HR_AMR ---x-x-x --xxxxxx 3 yes",
       "",
       {FR_AMR, 149, 255, 4, 0, HR_AMR, 21, 63, 3, 1}},
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx 4y",
       "",
       {FR_AMR, 0x95, 0x95, 4, 0, FR_AMR, 149, 255, 4, 1}},
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx 4nothing",
       "",
       {FR_AMR, 0x95, 0x95, 4, 0, FR_AMR, 149, 255, 4, 0}},
      // GSM sides given explicitly are completed whatever their fields hold.
      {"GSM_FR garbage stuff 7 Q GSM_HR - - -3 ?",
       "",
       {GSM_FR, 0, 0, 1, 0, GSM_HR, 0, 0, 1, 0}},
      {"GSM_EFR xx xx 1 n FR_AMR x--x-x-x xxxxxxxx 4 y",
       "",
       {GSM_EFR, 0, 0, 1, 0, FR_AMR, 149, 255, 4, 1}},
      {"OFR_AMR_WB 3 GSM_FR abc def 0 q",
       "",
       {OFR_AMR_WB, 0x0F, 0x1F, 4, 1, GSM_FR, 0, 0, 1, 0}},
      {"GSM_HR 2 GSM_EFR x x 99999999999 x",
       "",
       {GSM_HR, 0, 0, 1, 0, GSM_EFR, 0, 0, 1, 0}},
      // GSM types take their values for any number up to 15.
      {"GSM_HR -5 GSM_HR -2147483648",
       "",
       {GSM_HR, 0, 0, 1, 0, GSM_HR, 0, 0, 1, 0}},
      {"GSM_FR -99999999999 GSM_FR 15",
       "",
       {GSM_FR, 0, 0, 1, 0, GSM_FR, 0, 0, 1, 0}},
      // A carriage return is white space; NUL is part of its token.
      {"GSM_EFR\r1\rGSM_EFR\r1\r\n",
       "",
       {GSM_EFR, 0, 0, 1, 0, GSM_EFR, 0, 0, 1, 0}},
      {"FR_AMR 1 FR_AMR x\0x-x-x- xxxxxxxx 4 n"s,
       "",
       {FR_AMR, 0x95, 0x95, 4, 0, FR_AMR, 0xAA, 255, 4, 0}},
  };
  check_lines(std::begin(cases), std::end(cases));
}

TEST(LineParser, LinesOfNoForm) {
  const Case cases[] = {
      {"", kNoForm, kNone},
      {"\n", kNoForm, kNone},
      {"   \t  \n", kNoForm, kNone},
      {"FR_AMR", kNoForm, kNone},
      {"FR_AMR 1", kNoForm, kNone},
      {"FR_AMR 1 HR_AMR", kNoForm, kNone},
      {"E", kNoForm, kNone},
      {"exit", kNoForm, kNone},
      {";x", kNoForm, kNone},
      // There is no form with an explicit local side and a numbered distant
      // side.
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR 10", kNoForm, kNone},
      // A local "yes" leaves "es" as the distant name and shifts every field.
      {"FR_AMR      x--x-x-x xxxxxxxx 4 yes    HR_AMR     ---x-x-x --xxxxxx 3 "
       "n",
       kNoForm, kNone},
      // Fields missing or of the wrong kind.
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx 4", kNoForm, kNone},
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx n y", kNoForm, kNone},
      {"FR_AMR 1 GSM_FR a b c n", kNoForm, kNone},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3", kNoForm,
       kNone},
      {"FR_AMR 1 FR_AMR + 4", kNoForm, kNone},
  };
  check_lines(std::begin(cases), std::end(cases));
}

TEST(LineParser, TypeNameAndNumberRejections) {
  const Case cases[] = {
      // Form 1.
      {"fr_amr 1 FR_AMR 1", kUnknownLocal, kNone},
      {"GSM_EFR\0 1 GSM_EFR 1"s, kUnknownLocal, kNone},
      {"FR_AMR 1 fr_amr 1", kUnknownDistant, kNone},
      {"FR_AMR 1 UMTS_AMR_2x 1", kUnknownDistant, kNone},
      {"FR_AMR 16 FR_AMR 1", kLocalNumber, kNone},
      {"FR_AMR -1 FR_AMR 1", kLocalNumber, kNone},
      {"FR_AMR 99999999999 FR_AMR 1", kLocalNumber, kNone},
      {"HR_AMR 6 HR_AMR 1", kLocalNumber, kNone},
      {"FR_AMR 1 FR_AMR 16", kDistantNumber, kNone},
      {"FR_AMR 1 HR_AMR 11", kDistantNumber, kNone},
      {"FR_AMR 1 FR_AMR_WB 2", kDistantNumber, kNone},
      {"FR_AMR 1 UMTS_AMR_WB -1", kDistantNumber, kNone},
      // The local number is checked before the distant name is looked at.
      {"FR_AMR 16 fr_amr 1", kLocalNumber, kNone},
      {"fr_amr 16 fr_amr 1", kUnknownLocal, kNone},
      // Read as form 1 although form 2 would fit the first seven fields.
      {"FR_AMR 1 HR_AMR 11 x--x-x-x 4 n", kDistantNumber, kNone},
      // Form 2.
      {"FR_AMR_WBX 1 FR_AMR x--x-x-x xxxxxxxx 4 y", kUnknownLocal, kNone},
      {"FR_AMR 16 FR_AMR_WB x--x-x-x xxxxxxxx 4 y", kLocalNumber, kNone},
      {"FR_AMR 1 FR_AMR_WB x--x-x-x xxxxxxxx 4 y", kDistantNotHere, kNone},
      {"FR_AMR 1 FR_AMR-WB x--x-x-x xxxxxxxx 4 y", kDistantNotHere, kNone},
      {"FR_AMR 1 fr_amr x--x-x-x xxxxxxxx 4 y", kDistantNotHere, kNone},
      {"FR_AMR 1 UMTS_AMR-WB -------- -------- 0 Q", kDistantNotHere, kNone},
      // Form 3.
      {"FR_AMR_WB x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n",
       kLocalNotHere, kNone},
      {"OHR_AMR-WB x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n",
       kLocalNotHere, kNone},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y UMTS_AMR-WB ---x-x-x --xxxxxx 3 n",
       kDistantNotHere, kNone},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y hr_amr ---x-x-x --xxxxxx 3 n",
       kDistantNotHere, kNone},
  };
  check_lines(std::begin(cases), std::end(cases));
}

TEST(LineParser, ExplicitSideRejections) {
  const Case cases[] = {
      // The local side of form 3, check by check.
      {"FR_AMR x--x-x-  xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n",
       "\a\aERROR: l_ACS not 8 chars long\n", kNone},
      {"FR_AMR x--x-x-x -------- 4 y HR_AMR ---x-x-x --xxxxxx 3 n",
       "\a\aERROR: l_SCS not 8 chars long\n", kNone},
      {"FR_AMR x--x-x-x xxxxxxxx 5 y HR_AMR ---x-x-x --xxxxxx 3 n",
       "\a\aERROR: l_MACS bigger than 4\n", kNone},
      {"UMTS_AMR x--x-x-x xxxxxxxx 9 y HR_AMR ---x-x-x --xxxxxx 3 n",
       "\a\aERROR: l_MACS not between 1 and 8\n", kNone},
      {"UMTS_AMR x--x-x-x xxxxxxxx 4 Y HR_AMR ---x-x-x --xxxxxx 3 n",
       "\a\aERROR: l_OM not 'y' or 'n'\n", kNone},
      {"UMTS_AMR x--x-x-x ---xxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n",
       "\a\aERROR: l_ACS not in l_SCS\n", kNone},
      {"UMTS_AMR x--x-x-x xxxxxxxx 3 y HR_AMR ---x-x-x --xxxxxx 3 n",
       "\a\aERROR: More modes in l_ACS than what l_MACS allows \n", kNone},
      {"HR_AMR ---x-x-x -xxxxxxx 3 n HR_AMR ---x-x-x --xxxxxx 3 n",
       "\a\aERROR: Highest two AMR modes not allowed in local HR_AMR:\n",
       kNone},
      // A fault of the local side is reported even when the distant side has
      // faults too.
      {"FR_AMR -------- xxxxxxxx 9 Y FR_AMR_WB -------- x 0 Q",
       "\a\aERROR: l_ACS not 8 chars long\n", kNone},
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR x------- -------- 0 Q",
       "\a\aERROR: d_SCS not 8 chars long\n", kNone},
      // The distant side of form 2, check by check.
      {"FR_AMR 1 HR_AMR ---x-x-x- --xxxxxx 3 n",
       "\a\aERROR: d_ACS not 8 chars long\n", kNone},
      {"FR_AMR 1 HR_AMR ---x-x-x --xxxxx 3 n",
       "\a\aERROR: d_SCS not 8 chars long\n", kNone},
      {"FR_AMR 1 OHR_AMR ---x-x-x --xxxxxx 5 n",
       "\a\aERROR: d_MACS bigger than 4\n", kNone},
      {"FR_AMR 1 FR_AMR x------- xxxxxxxx 99999999999 n",
       "\a\aERROR: d_MACS bigger than 4\n", kNone},
      {"FR_AMR 1 UMTS_AMR x------- xxxxxxxx 99999999999 n",
       "\a\aERROR: d_MACS not between 1 and 8\n", kNone},
      {"FR_AMR 1 FR_AMR x------- xxxxxxxx 0 n",
       "\a\aERROR: d_MACS not between 1 and 8\n", kNone},
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx 4 N",
       "\a\aERROR: d_OM not 'y' or 'n'\n", kNone},
      {"FR_AMR 1 FR_AMR x--x-x-x xxxxxxxx 4 \0"s,
       "\a\aERROR: d_OM not 'y' or 'n'\n", kNone},
      {"FR_AMR 1 FR_AMR x--x-x-x -xxxxxxx 4 n",
       "\a\aERROR: d_ACS not in d_SCS\n", kNone},
      {"FR_AMR 1 FR_AMR xxxxx--- xxxxxxxx 4 n",
       "\a\aERROR: More modes in d_ACS than what d_MACS allows \n", kNone},
      {"FR_AMR 1 HR_AMR ---x-x-x -xxxxxxx 3 n",
       "\a\aERROR: Highest two AMR modes not allowed in distant HR_AMR:\n",
       kNone},
      // The distant side of form 3.
      {"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR x--x-x-x xxxxxxxx 4 n",
       "\a\aERROR: Highest two AMR modes not allowed in distant HR_AMR:\n",
       kNone},
  };
  check_lines(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace tfo
