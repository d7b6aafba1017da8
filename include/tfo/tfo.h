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

// Every verdict the console prints: one value for each distinct text.
enum class Verdict : std::uint8_t {
  gsm_immediate,               // "Immediate TFO" (identical GSM types)
  not_possible,                // "TFO is not possible" (no TFO pair)
  wideband_no_modification,    // "Immediate TFO - no Modification ..."
  wideband_modify_local,       // "Immediate TFO - then ... local ..."
  wideband_modify_distant,     // "Immediate TFO - then ... distant ..."
  same_acs,                    // "Immediate TFO on iACS; no further ..."
  fr_hr_matching,              // "... FR-HR Matching; no further ..."
  mismatch_resolution,         // "First Codec Mismatch Resolution, ..."
  various_reasons,             // "TFO not possible for various reasons."
  immediate_on_iACS,           // "Immediate TFO on iACS"
  optimisation_to_oACS,        // "... then Codec Mode Optimization ..."
  change_to_oACS,              // "TFO is possible after change to oACS."
  single_mode_common,          // "Immediate TFO: Exactly one mode, ..."
  single_mode_no_side_adapts,  // "... no side can adapt"
  single_mode_distant_has_more_modes,  // "... Distant side has more than ..."
  single_mode_local_adapts,            // "... Local side can adapt to ..."
  single_mode_local_no_common_mode,    // "No common mode\nTFO is not possible"
  single_mode_local_has_more_modes,    // "... Local side has more than ..."
  single_mode_distant_adapts,          // "... Distant side can adapt to ..."
  single_mode_distant_no_common_mode,  // "TFO is not possible: No common mode"
  single_mode_preferred_mode,          // both adapt: a mode of the list
  single_mode_no_mode,                 // both adapt: no common mode at all
};

// The enumerator's name as written here: "fr_hr_matching", ...
std::string_view verdict_name(Verdict verdict);

// The verdict's text as the console prints it after "==> ", line ends
// included (the single-mode notice that precedes some of them is not part
// of it).
std::string_view verdict_text(Verdict verdict);

// What a verdict means for the call.
Outcome verdict_outcome(Verdict verdict);

// The three forms of a configuration line, numbered as the help text lists
// them.
enum class Form : std::uint8_t {
  both_by_number = 1,    // l_Type number      d_Type number
  distant_explicit = 2,  // l_Type number      d_Type ACS SCS MACS OM
  both_explicit = 3,     // l_Type ACS SCS MACS OM   d_Type ACS SCS MACS OM
};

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

// The branch the decision takes for the pair of codec types.
enum class Branch : std::uint8_t {
  fixed_wideband,     // both AMR-WB, one of FR_AMR-WB or OHR_AMR-WB
  adaptive_wideband,  // OFR_AMR-WB or UMTS_AMR-WB on both sides
  narrow_band,        // two narrow-band AMR types that work together
  single_mode,        // UMTS_AMR with UMTS_AMR_2
  identical_gsm,      // the same GSM type on both sides
  not_possible,       // every other pair
};

// Which sides may modify their configuration, as the OM flags say.
enum class Adaptation : std::uint8_t {
  neither,
  local,    // only the local side, which adapts to the distant ACS
  distant,  // only the distant side, which adapts to the local ACS
  both,
};

// The derived set that an acceptability check is about.
enum class DerivedSet : std::uint8_t { iACS, oACS };

// How the FR-HR matching test was decided.
enum class FrHrMatching : std::uint8_t {
  not_an_fr_hr_pair,  // no HR_AMR side against FR_AMR, OHR_AMR, UMTS_AMR_2
  empty_iACS,         // it fails on an empty iACS
  checked,            // by the acceptability of iACS, the step before
};

// The kinds of steps the decision takes, and what each Step field holds for
// the kind (fields not named are 0). Sets are mode sets as in SideConfig.
enum class StepKind : std::uint8_t {
  // choice: Branch; first, second: the local and the distant Codec
  branch,
  // set: 6.60 8.85 12.65, taken as iACS, cSCS and oACS
  wideband_base_modes,
  // set: cSCS; first, second: the local and the distant SCS
  common_scs,
  // count: c_MACS; first, second: the local and the distant MACS
  common_macs,
  // set: iACS; first: the common modes of both ACS; count: c_MACS
  immediate_acs,
  // set: iACS; first, second: the two ACS
  wideband_common_acs,
  // set: iACS; holds: it has 15.85 or 23.85
  wideband_above_base,
  // choice: Adaptation; first, second: the OM flags (1: y); count: 1 when
  // no side is HR_AMR, else 0
  om_flags,
  // set: the common modes of both ACS; holds: a lower part of each (oACS)
  unchanged_common_modes,
  // choice: Adaptation, the adapting side; set: the fixed ACS ∩ the offered
  // SCS; first: the fixed ACS; second: the offered SCS; count: c_MACS;
  // holds: a lower part of the fixed ACS within c_MACS (oACS)
  adapting_candidate,
  // first: the candidate; set: oACS, trimmed from its top; count: c_MACS
  trimmed,
  // set: oACS; first: cSCS; count: c_MACS; holds: chosen by the rules for a
  // pair with an HR_AMR side; dropped: the modes the rules dropped; taken:
  // the modes taken one at a time; second: the modes left, added at the end
  // because they fit
  selection,
  // first, second: the two ACS; holds: cSCS has all five modes; choice:
  // Adaptation, the side that modifies (neither: none does)
  wideband_greater_acs,
  // set: oACS
  wideband_oacs,
  // first, second: the two ACS; holds: they are equal
  same_acs,
  // choice: FrHrMatching; set: iACS; holds: the test held
  fr_hr_matching,
  // choice: DerivedSet; set: the set checked; first, second: the two ACS;
  // count: as for om_flags; holds: acceptable; checks: bit 0 set when its
  // lowest mode passed, bit 1 when its highest mode passed, bit 2 when its
  // lowest mode was held to the lower of the two ACS' lowest modes (above
  // 7.40, or 5.90 with an HR_AMR side); lowest, lowest_limit, highest,
  // highest_limit: the figures
  acceptable,
  // first: iACS; second: oACS; holds: they are equal
  same_iacs_oacs,
  // first: iACS; second: oACS; holds: iACS is the lower part of oACS
  lower_part,
  // set: iACS, the common modes of both ACS; first, second: the two ACS;
  // holds: one mode, and the two ACS are equal; replaced: the iACS of the
  // common sets
  single_mode_acs,
  // choice: Adaptation, the adapting side; set: the other side's ACS;
  // holds: it is one mode
  fixed_side_modes,
  // choice: Adaptation, the adapting side; set: iACS; first: the adapting
  // SCS; second: the other side's ACS; holds: iACS is one mode; replaced:
  // the iACS before
  adapted_mode,
  // set: oACS, the first mode of the preference list in first: cSCS;
  // replaced: the oACS of the selection
  preference_list,
  // choice: Verdict; always the last step
  verdict,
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
  // the candidates: "the case already gives immediate TFO", "no other ACS or
  // OM of either side, alone or both together (11 tried), nor another codec
  // type for one side (30 tried), gives more than TFO after a change",
  // "UMTS_AMR and FR_AMR never give TFO together, and no other codec type
  // for one side (26 tried) gives more than no TFO: FR_AMR meets HR_AMR,
  // FR_AMR, UMTS_AMR_2 and OHR_AMR; UMTS_AMR meets UMTS_AMR and UMTS_AMR_2".
  // `none` and "" elsewhere.
  NoSuggestionReason why_none = NoSuggestionReason::none;
  std::string why_none_text;
};

inline constexpr std::size_t kDefaultSuggestions = 10;

// The configurations nearest to the case on `line` (taken as decide_case
// takes it) that give a better outcome, at most `limit` of them, best first:
// by outcome, then the fewest changes, then the order they were tried in.
// Tried are, in this order: every other configuration of one side, of its
// codec type and given as it is (a preferred configuration number; an ACS
// within its SCS and MACS, with either OM flag), the local side's first;
// then, whenever none of them gives immediate TFO, every pair of them, the
// two sides changed together; then, only where none of these gives a
// better outcome, one side with another codec type (its configuration
// carried over where the type takes it, else each of the type's preferred
// configurations). Each candidate is decided as the console decides its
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
