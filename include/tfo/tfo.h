#ifndef TFO_TFO_H
#define TFO_TFO_H

// The TFO decision as a library: one case, or a whole console session, taken
// through exactly the code that the tfo console tool runs, with its bytes
// returned in memory instead of written to the standard streams.
//
//   #include <tfo/tfo.h>
//   tfo::CaseResult r = tfo::decide_case("FR_AMR 12 HR_AMR 10");
//   // r.accepted, r.outcome == tfo::Outcome::immediate, r.output: the table
//
// Link with the static library: CMake `find_package(tfo CONFIG REQUIRED)`
// and the target tfo::core, or `pkg-config --cflags --libs tfo`. C++17 or
// later. Both functions may be called from several threads at once; they
// share no state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tfo {

// The twelve speech codec types, with the numbers the tool gives them.
enum class Codec : std::int32_t {
  HR_AMR = 0,
  FR_AMR = 1,
  UMTS_AMR = 2,
  UMTS_AMR_2 = 3,
  OHR_AMR = 4,
  FR_AMR_WB = 5,
  OHR_AMR_WB = 6,
  OFR_AMR_WB = 7,
  UMTS_AMR_WB = 8,
  GSM_EFR = 9,
  GSM_FR = 10,
  GSM_HR = 11,
};

// What a verdict means for the call. Every verdict text maps to one outcome.
enum class Outcome {
  immediate,              // TFO at once, nothing to change
  immediate_then_change,  // TFO at once, then a modification or optimisation
  after_change,           // TFO only once one or both sides change
  not_possible,           // no TFO
};

// The name of an outcome as written here: "immediate", "after_change", ...
std::string_view outcome_name(Outcome outcome);

// One side's configuration as the tool took it. A mode set holds one bit per
// codec mode, bit 0 the lowest: 4.75 to 12.2 kbit/s in bits 0 to 7 for AMR,
// 6.60 to 23.85 kbit/s in bits 0 to 4 for AMR-WB. GSM sides have empty sets.
struct SideConfig {
  Codec type = Codec::HR_AMR;  // codec type
  std::string type_name;       // its printed name, unpadded: "FR_AMR-WB"
  std::uint8_t ACS = 0;        // active codec set
  std::uint8_t SCS = 0;        // supported codec set
  int MACS = 0;                // maximum number of modes in an ACS
  bool OM = false;             // optimisation mode: the side may modify
};

// The answer for one configuration line.
struct CaseResult {
  bool accepted = false;  // false: the line was rejected, see `errors`
  std::string output;     // stdout after the prompt: separator, verdict, table
  std::string errors;     // stderr: the rejection message, BELs included
  std::string verdict;    // the verdict text alone, as printed after "==> "
  Outcome outcome = Outcome::not_possible;  // the verdict's meaning if accepted
  SideConfig local;                         // the local side (l_ fields)
  SideConfig distant;                       // the distant side (d_ fields)
  std::uint8_t iACS = 0;                    // immediate common ACS
  std::uint8_t oACS = 0;                    // optimised ACS
  std::uint8_t cSCS = 0;                    // common supported codec set
  int c_MACS = 0;                           // common maximum number of modes
};

// The longest line the console takes in one piece, its newline not counted.
inline constexpr std::size_t kMaxLineLength = 253;

// Decides one configuration line (without its newline), as the console does
// for a line typed at its prompt: `output` and `errors` hold exactly the bytes
// the console writes for it. The line is always taken as a configuration
// line: "e", "h" and comments are not commands here. One carriage return at
// its end is dropped, as the console drops it before a newline. A line longer
// than kMaxLineLength, which the console would cut into pieces, and a line
// holding a line feed are rejected with a message of this library's own,
// beginning "tfo: " and without BEL characters.
CaseResult decide_case(std::string_view line);

// A whole console session in memory.
struct Transcript {
  std::string out;       // standard output
  std::string err;       // standard error
  std::string combined;  // both in the order written, as 2>&1 shows them
  int status = 0;        // the exit status the console would return
};

// Runs the dialogue on `input` as the console would run it with `input` as
// its standard input: help text, prompts, echo, verdicts and exit banner.
Transcript run_session(std::string_view input);

}  // namespace tfo

#endif
