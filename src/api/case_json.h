#ifndef TFO_API_CASE_JSON_H
#define TFO_API_CASE_JSON_H

#include <cstdint>
#include <string>
#include <string_view>

#include "tfo/tfo.h"

namespace tfo {

// case_json, appended to `json`: for a caller that writes one object after
// another from the same buffer.
void append_case_json(std::string& json, std::string_view text,
                      const CaseResult& result, LineOrigin origin,
                      const Suggestions* suggestions);

// A rejection message as the JSON object and tfo-query show it: without its
// BELs and without the white space at its end.
std::string plain_message(std::string_view errors);

// A verdict without the line ends at its end.
std::string_view verdict_lines(std::string_view verdict);

}  // namespace tfo

#endif
