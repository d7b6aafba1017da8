#ifndef TFO_API_PRINTED_VERDICT_H
#define TFO_API_PRINTED_VERDICT_H

#include <string>
#include <string_view>

#include "decision/verdict.h"

namespace tfo {

// The verdict as the console prints it after "==> ": the single-mode notice
// first where it belongs, then its text.
std::string printed_verdict(Verdict verdict);
std::string_view printed_verdict_view(Verdict verdict);

}  // namespace tfo

#endif
