#include "dialogue/help_text.h"

namespace tfo {
namespace {

// Every line is 69 characters and a newline.
constexpr std::string_view kHelpText =
    "=====================================================================\n"
    "TFO Decision Algorithm; Quorveldane for TS 28.062 Version B.0.0      \n"
    "                                                                     \n"
    "for GSM_FR     GSM_HR      GSM_EFR                                   \n"
    "    FR_AMR     HR_AMR      OHR_AMR     UMTS_AMR_2    UMTS_AMR        \n"
    "    FR_AMR-WB  OFR_AMR-WB  OHR_AMR-WB  UMTS_AMR-WB                   \n"
    "                                                                     \n"
    "This TFO Decision Algorithm determines, if TFO can be established    \n"
    "                                        and on which Configuration.  \n"
    "                                                                     \n"
    "Several input formats are supported (l_=local and d_=distant):       \n"
    "                                                                     \n"
    "l_Type      Preferred_Config.        d_Type     Preferred_Config.    \n"
    "l_Type      Preferred_Config.        d_Type     ACS      SCS  MACS OM\n"
    "l_Type      ACS      SCS   MACS OM   d_Type     ACS      SCS  MACS OM\n"
    "                                                                     \n"
    "Preferred_Config.: 0..15 for AMR and 0..5 for AMR-WB.                \n"
    "                                                                     \n"
    "ACS and SCS: highest ... lowest mode; x: mode present, -: not present\n"
    "MACS: 1..8; OM: n or y.                                              \n"
    "                                                                     \n"
    "Please separate parameters by blanks or tabs. Valid examples are:    \n"
    "                                                                     \n"
    "GSM_EFR     1                        GSM_EFR    1                    \n"
    "FR_AMR      12                       HR_AMR     10                   \n"
    "FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 n\n"
    "UMTS_AMR    x------- xxxxxxxx 1 n    UMTS_AMR_2 x------- xxxxxxxx 1 n\n"
    "UMTS_AMR_2  1                        HR_AMR     ---x-x-x --xxxxxx 3 n\n"
    "UMTS_AMR-WB 5                        FR_AMR-WB  0                    \n"
    "=====================================================================\n";

// 30 lines of 69 characters plus a newline make 2100 bytes, so a lost blank or newline stops the
// build. Only the total is checked: one line a character short and another a character long would
// still pass here.
static_assert(kHelpText.size() == std::size_t{30} * 70);

}  // namespace

// The writer may hold the text for a while. The dialogue's reader flushes it before each read, so
// the help is out before the program waits for input.
void print_help(Output& output) { write_out(output, kHelpText); }

}  // namespace tfo
