// The writer holds output back and hands it on only when the order of the
// two streams or a wait for input demands it, when its buffer is full, or at
// the end.

#include <gtest/gtest.h>

#include <string>

#include "io/input.h"
#include "io/output.h"
#include "memory_io.h"

namespace tfo {
namespace {

TEST(Batching, HoldsOneStreamUntilTheOtherIsWritten) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  write_out(*output, "one ");
  write_out(*output, "two\n");
  EXPECT_EQ(captured.writes, 0);
  write_err(*output, "error\n");
  // Standard output went first, whole, in one write.
  EXPECT_EQ(captured.writes, 1);
  EXPECT_EQ(captured.out, "one two\n");
  write_err(*output, "again\n");
  write_out(*output, "three\n");
  EXPECT_EQ(captured.writes, 2);
  EXPECT_EQ(captured.err, "error\nagain\n");
  flush_output(*output);
  EXPECT_EQ(captured.both, "one two\nerror\nagain\nthree\n");
  EXPECT_EQ(captured.writes, 3);
}

TEST(Batching, WritesFullBuffersOnly) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  const std::string line(100, 'a');
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    write_out(*output, line);
    expected += line;
  }
  // 100,000 bytes: one full buffer so far, the rest held.
  EXPECT_EQ(captured.writes, 1);
  EXPECT_EQ(captured.out.size(), kOutputBufferSize);
  flush_output(*output);
  EXPECT_EQ(captured.writes, 2);
  EXPECT_EQ(captured.out, expected);
}

// A source that records what had reached the streams when it was asked.
struct WatchedSource {
  testing::MemorySource memory;
  const testing::Captured* captured = nullptr;
  std::string out_at_last_read;
  int writes_at_last_read = -1;
};

long watched_read(void* context, char* buffer, std::size_t capacity) {
  auto* source = static_cast<WatchedSource*>(context);
  source->out_at_last_read = source->captured->out;
  source->writes_at_last_read = source->captured->writes;
  return testing::memory_read(&source->memory, buffer, capacity);
}

TEST(Batching, FlushesBeforeWaitingForInputOnly) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  WatchedSource source;
  source.memory.data = "first\nsecond\n";
  source.captured = &captured;
  auto input = std::make_unique<Input>();
  input->source = InputSource{watched_read, &source};
  Piece piece;

  write_out(*output, "prompt 1\n");
  ASSERT_TRUE(read_piece(*input, *output, piece));
  EXPECT_EQ(source.out_at_last_read, "prompt 1\n");

  // The second line is already in the block: no read, no write.
  write_out(*output, "prompt 2\n");
  ASSERT_TRUE(read_piece(*input, *output, piece));
  EXPECT_EQ(piece.view(), "second\n");
  EXPECT_EQ(captured.writes, 1);

  write_out(*output, "prompt 3\n");
  EXPECT_FALSE(read_piece(*input, *output, piece));
  EXPECT_EQ(source.out_at_last_read, "prompt 1\nprompt 2\nprompt 3\n");
  EXPECT_EQ(source.writes_at_last_read, 2);
}

// Where a test can watch a process end (not in WebAssembly).
#if GTEST_HAS_DEATH_TEST
TEST(BatchingDeathTest, ExitAfterFlushWritesWhatIsHeld) {
  EXPECT_EXIT(
      {
        Output output;
        set_sink(output, fd_output_sink());
        write_err(output, "held error text\n");
        exit_after_flush(output, 0);
      },
      ::testing::ExitedWithCode(0), "held error text");
}
#endif

}  // namespace
}  // namespace tfo
