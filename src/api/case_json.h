#ifndef TFO_API_CASE_JSON_H
#define TFO_API_CASE_JSON_H

#include <cstddef>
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

// A rejection message as the JSON object and tfo-query show it: without its
// BELs and without the white space at its end.
std::string plain_message(std::string_view errors);

// A verdict without the line ends at its end.
std::string_view verdict_lines(std::string_view verdict);

}  // namespace tfo

#endif
