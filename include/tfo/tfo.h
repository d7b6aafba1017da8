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

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tfo/vocabulary.h"

namespace tfo {

// The name of an outcome as written here: "immediate", "after_change", ...
std::string_view outcome_name(Outcome outcome);

// The enumerator's name as written here: "fr_hr_matching", ...
std::string_view verdict_name(Verdict verdict);

// The verdict's text as the console prints it after "==> ", line ends
// included (the single-mode notice that precedes some of them is not part
// of it).
std::string_view verdict_text(Verdict verdict);

// What a verdict means for the call.
Outcome verdict_outcome(Verdict verdict);

// How a side was given on the line.
enum class Given : std::uint8_t {
  number,         // a preferred configuration number
  explicit_sets,  // ACS, SCS, MACS and OM
};

// One side's configuration as the tool took it. A mode set holds one bit per
// codec mode, bit 0 the lowest: 4.75 to 12.2 kbit/s in bits 0 to 7 for AMR,
// 6.60 to 23.85 kbit/s in bits 0 to 4 for AMR-WB. GSM sides have empty sets.
struct SideConfig {
  Codec type = Codec::HR_AMR;   // codec type
  std::string type_name;        // its printed name, unpadded: "FR_AMR-WB"
  std::uint8_t ACS = 0;         // active codec set
  std::uint8_t SCS = 0;         // supported codec set
  int MACS = 0;                 // maximum number of modes in an ACS
  bool OM = false;              // optimisation mode: the side may modify
  Given given = Given::number;  // how the line gave the side
  int number = -1;  // its preferred configuration number, if given by number
};

// One step of the decision: its kind and the values it used.
struct Step {
  StepKind kind = StepKind::verdict;  // what the step did
  std::uint8_t choice = 0;            // an enumeration value, by kind
  std::uint8_t set = 0;               // the set it made or checked
  std::uint8_t first = 0;             // a value it used, by kind
  std::uint8_t second = 0;            // another value it used, by kind
  std::int32_t count = 0;             // a number it used, by kind
  bool holds = false;                 // a check's result
  std::uint8_t checks = 0;            // the parts of an acceptability check
  bool decides = false;  // its finding chose the verdict: one step a case
  // acceptable: the set's lowest mode and the highest that passes; its
  // highest mode and the lowest that passes (0: any does)
  std::uint8_t lowest = 0;
  std::uint8_t lowest_limit = 0;
  std::uint8_t highest = 0;
  std::uint8_t highest_limit = 0;
  std::uint8_t replaced = 0;  // the earlier value of the set computed anew
  std::uint8_t dropped = 0;   // selection: the modes its rules dropped
  // selection: the modes it took one at a time, in order, each as a set of
  // one mode; 0 after the last
  std::array<std::uint8_t, 8> taken{};
};

// The answer for one configuration line.
struct CaseResult {
  bool accepted = false;  // false: the line was rejected, see `errors`
  std::string output;     // stdout after the prompt: separator, verdict, table
  std::string errors;     // stderr: the rejection message, BELs included
  std::string verdict;    // the verdict text alone, as printed after "==> "
  // Where in `output` the result table begins, after the empty line that
  // leads it: output.substr(table_at) is the table, empty for a rejected line
  // and for a verdict without one.
  std::size_t table_at = 0;
  Outcome outcome = Outcome::not_possible;  // the verdict's meaning if accepted
  SideConfig local;                         // the local side (l_ fields)
  SideConfig distant;                       // the distant side (d_ fields)
  std::uint8_t iACS = 0;                    // immediate common ACS
  std::uint8_t oACS = 0;                    // optimised ACS
  std::uint8_t cSCS = 0;                    // common supported codec set
  int c_MACS = 0;  // common maximum number of modes; 0 where none is
                   // computed (wideband, GSM and no-TFO pairs)
  // Which verdict it is, if accepted; `verdict` holds its text.
  Verdict verdict_id = Verdict::not_possible;
  // The line's form: known for every accepted line, and for a rejected one
  // whose fields matched a form before a check failed.
  std::optional<Form> form;
  // The decision's reasoning in the order it was taken, one step a line, in
  // words (empty for a rejected line).
  std::vector<std::string> explanation;
  // The same steps as values, one for each line of `explanation`.
  std::vector<Step> steps;
  // How many pieces the console reads the line in: 1, or more for a line
  // longer than kMaxLineLength, of which the first alone is decided here.
  std::size_t pieces = 1;
  // For such a line, what that means, in words that every surface shows as
  // they stand: "The line has 300 characters, more than the console reads
  // at once: it reads them in 2 pieces of at most 254 characters, the line
  // end counted, and takes each as a line of its own; here the first piece
  // is taken, as the console takes it." Empty for a line of one piece.
  std::string note;
};

// The longest line the console takes in one piece, its newline not counted.
inline constexpr std::size_t kMaxLineLength = 253;

// Decides one configuration line (without its newline), as the console does
// for a line typed at its prompt: `output` and `errors` hold exactly the bytes
// the console writes for it. The line is always taken as a configuration
// line: "e", "h" and comments are not commands here. One carriage return at
// its end is dropped, as the console drops it before a newline. A line longer
// than kMaxLineLength the console reads in pieces of kMaxLineLength + 1
// characters, each a line of its own: its first piece is decided, as the
// console decides it, and `pieces` and `note` say so. A line holding a line
// feed is rejected with a message of this library's own, beginning "tfo: "
// and without BEL characters.
CaseResult decide_case(std::string_view line);

// A configuration near a case that gives it a better outcome.
struct Suggestion {
  std::string line;  // the changed configuration line; the console takes it
  Verdict verdict_id = Verdict::not_possible;  // the verdict for that line
  std::string verdict;  // its text as the console prints it after "==> "
  Outcome outcome = Outcome::not_possible;  // the verdict's meaning
  std::string change;  // what changed, in words: "distant: 3 → 10"
  int changes = 0;     // how much: 1 a number, OM or codec type, 1 each mode
                       // added or removed
};

// Why an accepted line gets no suggestions.
enum class NoSuggestionReason : std::uint8_t {
  none,               // there are suggestions, or the line was rejected
  already_immediate,  // the case gives immediate TFO: nothing is better
  none_asked,         // a limit of 0
  best_reachable,     // every candidate was decided, and none does better
  types_never_meet,   // so too, and the two codec types never give TFO
};

// The suggestions for one line, best first.
struct Suggestions {
  bool accepted = false;         // false: the line was rejected, see `errors`
  std::string errors;            // as CaseResult::errors
  std::vector<Suggestion> list;  // empty for a case already at immediate TFO
  // Where `list` is empty for an accepted line, why, as a value and in
  // words (no capital, no full stop), from the decision of the case and of
  // the candidates: "the case already gives immediate TFO", "no change of
  // ACS, OM or codec type on either side, alone or with a change of the
  // other side within its type (41 tried), gives more than TFO after a
  // change"; for two types that never meet, "UMTS_AMR and FR_AMR never give
  // TFO together, and " such words, then which types each of them meets.
  // `none` and "" elsewhere.
  NoSuggestionReason why_none = NoSuggestionReason::none;
  std::string why_none_text;
};

inline constexpr std::size_t kDefaultSuggestions = 10;

// The configurations nearest to the case on `line` (taken as decide_case
// takes it: a line longer than kMaxLineLength by its first piece) that
// give a better outcome, at most `limit` of them, best first:
// by outcome, then those that keep both codec types, then the fewest
// changes, then the order they were tried in. Tried are, in this order:
// every other configuration of one side, of its codec type and given as it
// is (a preferred configuration number; an ACS within its SCS and MACS,
// with either OM flag), the local side's first; then, whenever none of them
// gives immediate TFO, every pair of them, the two sides changed together;
// then one side with another codec type: for an explicit side its sets
// carried over where the type takes them, and for every side each of the
// type's preferred configurations (the sets of one written out for the
// distant side of a line of two explicit sides; a GSM type has only the
// side's own configuration); then, whenever no side changed alone gives
// immediate TFO, each of these with every configuration of the other side
// of its own type. Each candidate is decided as the console decides its
// line; only the best `limit` are kept and put into words.
Suggestions suggest(std::string_view line,
                    std::size_t limit = kDefaultSuggestions);

// Where a configuration line stood in its input.
struct LineOrigin {
  std::size_t line = 1;   // its line number, from 1
  std::size_t piece = 1;  // from 1; above 1 for the later pieces of a line
                          // longer than the console takes in one piece
};

// The case of the configuration line `text` (without its line end), decided
// into `result`, as one JSON object on one line without a line end: what
// `tfo-query json` writes for each configuration line and the page's JSON
// Lines download holds. Its keys, in this order:
//   line, piece    from `origin`
//   text           `text`
//   accepted       true or false
//   error          the rejection message without its BELs and the white
//                  space at its end; null for an accepted line
//   verdict        `verdict` without the line ends at its end
//   verdict_name   verdict_name(verdict_id)
//   outcome        outcome_name(outcome)
//   form           1, 2 or 3, as `form`
//   local, distant {"type": type_name, "given": "number" or "explicit",
//                   "number": the number or null, "ACS", "SCS", "MACS",
//                   "OM": "y" or "n"}
//   iACS, oACS, cSCS
//   c_MACS         null where the decision computes none (c_MACS 0)
//   steps          `explanation`, a list of strings
//   suggestions    only where `suggestions` is given: a list, best first, of
//                  {"line", "outcome", "verdict", "change"} as in
//                  Suggestion (the verdict without its line ends), or null
//                  where suggest() refused the line
//   why_no_suggestions
//                  only where `suggestions` is given: why_none_text, a
//                  string, where the list is empty; null where it has
//                  entries or is null
// A mode set is its 8-character text as the console reads it, highest mode
// first, "x" for a mode present and "-" for one absent; an AMR-WB set holds
// its five modes in the last five characters. A rejected line has null for
// every key but line, piece, text, accepted, error and form, and form too is
// null where its fields matched no form.
//
// Every string is valid JSON for any bytes: printable UTF-8 stands as it
// is; the quote and the backslash are escaped; the controls U+0000 to U+001F
// (\b \t \n \f \r by their short forms), DEL, U+0080 to U+009F, U+2028 and
// U+2029 are \u escapes; and each byte that begins no well-formed UTF-8
// sequence (0xXY, from 0x80 up) is the lone surrogate \udcXY, as Python's
// "surrogateescape" error handler decodes it. Encoding the parsed string as
// UTF-8, with U+DC80 to U+DCFF turned back into the bytes 0x80 to 0xFF,
// gives back the original bytes.
std::string case_json(std::string_view text, const CaseResult& result,
                      LineOrigin origin = {},
                      const Suggestions* suggestions = nullptr);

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
