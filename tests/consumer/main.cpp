// Decides the line given as the argument through the installed library and
// writes what the console would write for it: output on standard output,
// errors and then the outcome on standard error. Exit status 0 when accepted.
#include <tfo/tfo.h>

#include <iostream>

int main(int argc, char** argv) {
  const tfo::CaseResult result =
      tfo::decide_case(argc > 1 ? argv[1] : "FR_AMR 12 HR_AMR 10");
  std::cout << result.output;
  std::cerr << result.errors << tfo::outcome_name(result.outcome) << '\n';
  return result.accepted ? 0 : 1;
}
