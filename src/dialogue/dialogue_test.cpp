#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include "memory_io.h"

namespace tfo {
namespace {

TEST(Dialogue, EmptyInputPrintsHelpPromptAndBanner) {
  testing::MemorySource source;
  testing::Captured captured;
  auto input = testing::memory_input(source);
  auto output = testing::capture_output(captured);
  EXPECT_EQ(run_dialogue(*input, *output), 0);
  EXPECT_EQ(captured.out.size(), 30u * 70 + 50 + 3 * 76);
  EXPECT_EQ(captured.err, "");
}

}  // namespace
}  // namespace tfo
