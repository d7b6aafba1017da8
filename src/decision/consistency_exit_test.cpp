// The two internal consistency checks that end the process. Each must exit
// with status 0 only after every byte written before it has reached its
// stream, its own message included.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "decision/mode_selection.h"
#include "decision/optimised_acs.h"

namespace tfo {
namespace {

// Hands both streams to file descriptor 2, each piece tagged with its stream,
// so that the death test sees what reached standard output as well.
int write_tagged_to_stderr(void*, Stream stream, const char* data,
                           std::size_t size) {
  std::string piece = stream == Stream::out ? "[out]" : "[err]";
  piece.append(data, size);
  if (::write(STDERR_FILENO, piece.data(), piece.size()) < 0) return 1;
  return 0;
}

std::unique_ptr<Output> tagged_output() {
  auto output = std::make_unique<Output>();
  set_sink(*output, OutputSink{write_tagged_to_stderr, nullptr});
  return output;
}

// Writes a verdict start and a message, then runs `check`, which must end the
// process.
template <typename Check>
[[noreturn]] void run_after_earlier_output(Check check) {
  auto output = tagged_output();
  write_out(*output, "==> ");
  write_err(*output, "earlier\n");
  write_out(*output, "more");
  check(*output);
  // Not reached when the check ends the process.
  flush_output(*output);
  std::_Exit(3);
}

TEST(ConsistencyExitDeathTest, InvalidVariantFlagOfTheSelection) {
  for (int no_HR_AMR : {2, -1}) {
    SCOPED_TRACE(no_HR_AMR);
    EXPECT_EXIT(run_after_earlier_output([no_HR_AMR](Output& output) {
                  calc_OACS_case3(0xFF, 4, no_HR_AMR, output);
                }),
                ::testing::ExitedWithCode(0),
                "^\\[out\\]==> \\[err\\]earlier\n\\[out\\]more"
                "\\[err\\]ERROR: invalid codec type\\.\n$");
  }
}

TEST(ConsistencyExitDeathTest, OneSideAdaptsWithBadFlags) {
  struct Flags {
    std::int32_t l_OM, d_OM;
  };
  for (Flags flags : {Flags{1, 1}, Flags{0, 0}, Flags{2, 0}, Flags{0, -1}}) {
    SCOPED_TRACE(std::to_string(flags.l_OM) + " " + std::to_string(flags.d_OM));
    EXPECT_EXIT(run_after_earlier_output([flags](Output& output) {
                  DecisionContext context;
                  context.l_Type = FR_AMR;
                  context.d_Type = FR_AMR;
                  context.l_ACS = context.l_SCS = 0x95;
                  context.d_ACS = context.d_SCS = 0x95;
                  context.l_OM = flags.l_OM;
                  context.d_OM = flags.d_OM;
                  calc_OACS_case2(context, output);
                }),
                ::testing::ExitedWithCode(0),
                "^\\[out\\]==> \\[err\\]earlier\n\\[out\\]more"
                "\\[err\\]ERROR in calc_OACS_case2\\(\\)\n$");
  }
}

// Through the dispatch, a mixed pair of flags that is not exactly 1 and 0
// reaches the same check.
TEST(ConsistencyExitDeathTest, DispatchHandsMixedFlagsToTheOneSideCase) {
  EXPECT_EXIT(run_after_earlier_output([](Output& output) {
                DecisionContext context;
                context.l_Type = FR_AMR;
                context.d_Type = FR_AMR;
                context.l_OM = 2;
                context.d_OM = 0;
                calc_OACS(context, output);
              }),
              ::testing::ExitedWithCode(0),
              "\\[err\\]ERROR in calc_OACS_case2\\(\\)\n$");
}

}  // namespace
}  // namespace tfo
