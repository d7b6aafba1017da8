#ifndef TFO_API_CASE_JSON_H
#define TFO_API_CASE_JSON_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tfo/tfo.h"

namespace tfo {

// case_json in two steps, for a caller that puts one object after another
// straight into a buffer: the most bytes the object can take, and the
// object written at `to`, which has room for them; returns where it ends.
std::size_t case_json_bound(std::string_view text, const CaseResult& result,
                            const Suggestions* suggestions);
char* write_case_json(char* to, std::string_view text, const CaseResult& result,
                      LineOrigin origin, const Suggestions* suggestions);

// The object's two parts: its head (line, piece and text) and its tail, all
// that follows, which holds the case's decision alone.
char* write_case_head(char* to, std::string_view text, LineOrigin origin);
char* write_case_tail(char* to, const CaseResult& result,
                      const Suggestions* suggestions);

// What the tail of an accepted line's object says, in views of the texts
// wherever they are held: a CaseResult's, or a decision's own.
struct TailSide {
  std::string_view type_name;  // unpadded
  // The name already in JSON form, quotes included, or empty where it is
  // written from type_name.
  std::string_view type_json;
  Given given = Given::number;
  int number = -1;
  std::uint8_t ACS = 0;
  std::uint8_t SCS = 0;
  int MACS = 0;
  bool OM = false;
};
struct AcceptedTail {
  std::string_view verdict;  // as printed, without the line ends at its end
  Verdict verdict_id = Verdict::not_possible;
  Outcome outcome = Outcome::not_possible;
  Form form = Form::none;
  TailSide local;
  TailSide distant;
  std::uint8_t iACS = 0;
  std::uint8_t oACS = 0;
  std::uint8_t cSCS = 0;
  int c_MACS = 0;
  std::string_view steps;  // the steps' words, each line ended by a newline
};

// The tail of a rejected line without suggestions, from the message the
// parser gave (`errors`, as written to standard error) and the form its
// fields matched, if any: the most bytes it can take, and the tail written
// at `to`, which has room for them; returns where it ends. Nothing is
// allocated.
std::size_t rejected_tail_bound(std::string_view errors);
char* write_rejected_tail(char* to, std::string_view errors,
                          std::optional<Form> form);

// The tail of an accepted line without suggestions: the most bytes it can
// take, and the tail written at `to`, which has room for them; returns where
// it ends.
std::size_t accepted_tail_bound(const AcceptedTail& tail);
char* write_accepted_tail(char* to, const AcceptedTail& tail);

// A rejection message as the JSON object and tfo-query show it: without its
// BELs and without the white space at its end.
std::string plain_message(std::string_view errors);

// A verdict without the line ends at its end.
std::string_view verdict_lines(std::string_view verdict);

}  // namespace tfo

#endif
