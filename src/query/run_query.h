#ifndef TFO_QUERY_RUN_QUERY_H
#define TFO_QUERY_RUN_QUERY_H

#include <span>
#include <string_view>

#include "io/input.h"
#include "io/output.h"

namespace tfo {

// The whole of tfo-query: carries out the command that `args` (the
// arguments after the program's name) give, reading `input` for `json`
// (where no FILE or the FILE "-" is given), and returns the exit status: 0;
// 1 for a rejected LINE, a FILE that could not be read or output that
// could not be written; 2 for a usage error. `version` is what --version
// prints after the name.
int run_query(std::span<const std::string_view> args, std::string_view version,
              Input& input, Output& output);

}  // namespace tfo

#endif
