#ifndef TFO_CONFIG_LINE_PARSER_H
#define TFO_CONFIG_LINE_PARSER_H

#include <cstdint>
#include <optional>
#include <string_view>

#include "config/decision_context.h"
#include "config/line_scanner.h"

namespace tfo {

// The shape of a configuration line: its form, once its fields matched one
// (also when a later check rejects it), and the preferred configuration
// number of each side given by number; a side of a known form without a
// number was given explicitly.
struct LineShape {
  Form form = Form::none;
  std::optional<std::int32_t> l_number;
  std::optional<std::int32_t> d_number;
};

// Recognises a configuration line in one of its three forms (both sides by
// preferred configuration number; local by number and distant explicit; both
// explicit), validates it and fills the ten configuration fields of
// `context`. Returns the one error message of the first failing check, which
// the caller writes to standard error, or an empty view when the line is
// accepted. With `shape`, also reports there the line's shape.
std::string_view parse_configuration_line(std::string_view line,
                                          DecisionContext& context,
                                          LineShape* shape = nullptr);

}  // namespace tfo

#endif
