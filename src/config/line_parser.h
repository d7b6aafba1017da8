#ifndef TFO_CONFIG_LINE_PARSER_H
#define TFO_CONFIG_LINE_PARSER_H

#include <string_view>

#include "config/decision_context.h"
#include "io/output.h"

namespace tfo {

// Recognises a configuration line in one of its three forms (both sides by
// preferred configuration number; local by number and distant explicit; both
// explicit), validates it and fills the ten configuration fields of
// `context`. Returns false after writing the one error message of the first
// failing check to standard error.
bool parse_configuration_line(std::string_view line, DecisionContext& context,
                              Output& output);

}  // namespace tfo

#endif
