#ifndef TFO_REPORT_RESULT_TABLE_H
#define TFO_REPORT_RESULT_TABLE_H

#include "config/decision_context.h"
#include "io/output.h"

namespace tfo {

// Prints the two configurations and one row per codec mode with a mark for
// each set of the case, for AMR and AMR-WB pairs; nothing for other pairs.
void print_result_table(const DecisionContext& context, Output& output);

}  // namespace tfo

#endif
