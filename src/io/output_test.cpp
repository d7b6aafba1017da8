#include "io/output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "memory_io.h"

namespace tfo {
namespace {

TEST(Output, KeepsTheOrderOfBothStreams) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  write_out(*output, " \nprompt:\n\n");
  write_err(*output, "\a\aERROR one\n");
  write_err(*output, "ERROR two\n");
  write_out(*output, "==> ");
  write_text(*output, Stream::out, "x");
  write_text(*output, Stream::err, "42");
  write_out(*output, "\n");
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.both, " \nprompt:\n\n\a\aERROR one\nERROR two\n==> x42\n");
  EXPECT_EQ(captured.out, " \nprompt:\n\n==> x\n");
  EXPECT_EQ(captured.err, "\a\aERROR one\nERROR two\n42");
}

TEST(Output, ManyInterleavedWritesStayInOrder) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  std::string out, err, both;
  for (int i = 0; i < 5000; ++i) {
    std::string text = std::to_string(i) + (i % 3 == 0 ? "e" : "o");
    bool to_err = i % 3 == 0 || i % 7 == 0;
    write_text(*output, to_err ? Stream::err : Stream::out, text);
    (to_err ? err : out) += text;
    both += text;
  }
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.out, out);
  EXPECT_EQ(captured.err, err);
  EXPECT_EQ(captured.both, both);
}

TEST(Output, TextLongerThanTheBufferIsDeliveredWhole) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  std::string text;
  for (std::size_t i = 0; i < 3 * kOutputBufferSize + 17; ++i) {
    text += static_cast<char>('a' + i % 26);
  }
  write_out(*output, text.substr(0, 10));
  write_out(*output, text.substr(10));
  // The writer holds at most one buffer's worth.
  EXPECT_GE(captured.out.size(), text.size() - kOutputBufferSize);
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.out, text);
  EXPECT_EQ(captured.err, "");
}

TEST(Output, FlushHandsOverWhatIsHeld) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  write_out(*output, "abc");
  EXPECT_TRUE(flush_output(*output));
  EXPECT_EQ(captured.out, "abc");
  int writes = captured.writes;
  EXPECT_TRUE(flush_output(*output));
  EXPECT_EQ(captured.writes, writes);  // nothing held, nothing written
}

TEST(Output, Integers) {
  struct Case {
    long value;
    std::string text;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {10, "10"},
      {-4, "-4"},
      {2147483647, "2147483647"},
      {-2147483648L, "-2147483648"},
      {LONG_MAX, std::to_string(LONG_MAX)},
      {LONG_MIN, std::to_string(LONG_MIN)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char text[kIntTextSize];
    EXPECT_EQ(format_int(c.value, text), c.text);
  }
}

// A sink on which every write to standard output fails.
struct FailingSink {
  int calls = 0;
  std::vector<std::string> delivered;  // "1:" or "2:" and the bytes
};

int failing_write(void* context, Stream stream, const char* data,
                  std::size_t size) {
  auto* sink = static_cast<FailingSink*>(context);
  ++sink->calls;
  if (stream == Stream::out) return EPIPE;
  sink->delivered.push_back("2:" + std::string(data, size));
  return 0;
}

TEST(Output, FirstErrorIsKeptAndLaterOutputDropped) {
  FailingSink sink;
  auto output = std::make_unique<Output>();
  output->sink = OutputSink{failing_write, &sink};
  write_err(*output, "first");
  write_out(*output, "second");
  EXPECT_FALSE(flush_output(*output));
  EXPECT_EQ(output->error, EPIPE);
  int calls = sink.calls;
  write_err(*output, "third");
  write_out(*output, "fourth");
  EXPECT_FALSE(flush_output(*output));
  EXPECT_EQ(output->error, EPIPE);
  EXPECT_EQ(sink.calls, calls);
  EXPECT_EQ(sink.delivered, (std::vector<std::string>{"2:first"}));

  report_write_error(*output);
  EXPECT_EQ(sink.delivered.back(),
            "2:tfo: write error: " + std::string(std::strerror(EPIPE)) + "\n");
}

TEST(Output, NoErrorNoReport) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  report_write_error(*output);
  EXPECT_EQ(testing::flushed(*output, captured).both, "");
}

}  // namespace
}  // namespace tfo
