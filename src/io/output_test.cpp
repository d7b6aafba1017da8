#include "io/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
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

// A text of `Size` bytes, a size known when compiling, copied by
// copy_bytes between two marks that must stay as they were.
template <std::size_t Size>
void expect_copied_between_marks() {
  std::array<char, Size> text;
  for (std::size_t i = 0; i < Size; ++i) {
    text[i] = static_cast<char>('a' + i % 26);
  }
  std::array<char, Size + 2> to;
  to.fill('#');
  copy_bytes(to.data() + 1, text.data(), Size);
  EXPECT_EQ(std::string(to.data(), to.size()),
            "#" + std::string(text.data(), Size) + "#")
      << Size;
}

TEST(Output, CopiesTextsOfKnownSizeExactly) {
  // Around one piece of sixteen, several, and the largest taken in pieces.
  expect_copied_between_marks<1>();
  expect_copied_between_marks<15>();
  expect_copied_between_marks<16>();
  expect_copied_between_marks<17>();
  expect_copied_between_marks<32>();
  expect_copied_between_marks<47>();
  expect_copied_between_marks<100>();
  expect_copied_between_marks<256>();
  expect_copied_between_marks<257>();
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
  set_sink(*output, OutputSink{failing_write, &sink});
  write_err(*output, "first");
  write_out(*output, "second");
  EXPECT_FALSE(flush_output(*output));
  EXPECT_EQ(out_error(*output), EPIPE);
  int calls = sink.calls;
  write_err(*output, "third");
  write_out(*output, "fourth");
  EXPECT_FALSE(flush_output(*output));
  EXPECT_EQ(out_error(*output), EPIPE);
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

// Standard error held apart: each stream keeps its own bytes in order, a
// message no longer hands standard output over early, and a flush hands
// over standard error first.
TEST(Output, StreamsHeldApartKeepTheirOwnBytes) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  write_out(*output, "before\n");
  char errors[16];
  hold_streams_apart(*output, errors, sizeof errors);
  // What was held before is out.
  EXPECT_EQ(captured.out, "before\n");
  EXPECT_EQ(captured.writes, 1);
  write_out(*output, "one ");
  write_err(*output, "error\n");
  write_out(*output, "two\n");
  write_err(*output, "again\n");
  EXPECT_EQ(captured.writes, 1);
  EXPECT_TRUE(flush_output(*output));
  EXPECT_EQ(captured.out, "before\none two\n");
  EXPECT_EQ(captured.err, "error\nagain\n");
  EXPECT_EQ(captured.both, "before\nerror\nagain\none two\n");
  EXPECT_EQ(captured.writes, 3);
}

TEST(Output, StreamsHeldApartFillTheirBuffersWhole) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  char errors[10];
  hold_streams_apart(*output, errors, sizeof errors);
  std::string out, err;
  for (int i = 0; i < 5000; ++i) {
    std::string text = std::to_string(i) + (i % 3 == 0 ? "e" : "o");
    bool to_err = i % 3 == 0 || i % 7 == 0;
    write_text(*output, to_err ? Stream::err : Stream::out, text);
    (to_err ? err : out) += text;
  }
  // Standard error went out in whole buffers of 10 bytes so far, standard
  // output not at all.
  EXPECT_EQ(captured.out, "");
  EXPECT_EQ(captured.err, err.substr(0, err.size() / 10 * 10));
  EXPECT_EQ(captured.writes, static_cast<int>(err.size() / 10));
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.out, out);
  EXPECT_EQ(captured.err, err);
}

TEST(Output, GivenBufferIsFilledBeforeEachWrite) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  std::string storage(3 * kOutputBufferSize, '\0');
  use_buffer(*output, storage.data(), storage.size());
  const std::string line(1000, 'a');
  std::string expected;
  for (int i = 0; i < 500; ++i) {
    write_out(*output, line);
    expected += line;
  }
  // 500,000 bytes: two full buffers of 196,608, the rest held.
  EXPECT_EQ(captured.writes, 2);
  EXPECT_EQ(captured.out.size(), 2 * storage.size());
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.out, expected);
}

// A text put together in the buffer itself is held like a written one.
TEST(Output, RoomInTheBuffer) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  write_out(*output, "ab");
  char* at = nullptr;
  ASSERT_TRUE(reserve(*output, Stream::out, 10, at));
  std::memcpy(at, "cdefghijkl", 10);
  commit(*output, at + 3);
  write_out(*output, "z");
  // No room while the buffer holds the other stream, or beyond its end.
  EXPECT_FALSE(reserve(*output, Stream::err, 1, at));
  EXPECT_FALSE(reserve(*output, Stream::out, kOutputBufferSize - 5, at));
  EXPECT_TRUE(reserve(*output, Stream::out, kOutputBufferSize - 6, at));
  EXPECT_EQ(captured.writes, 0);
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.out, "abcdez");
}

// Where the held bytes leave too little room, they go out first (without a
// handoff, to the sink), and the text is put together at the buffer's start;
// a text larger than the buffer has no room at all.
TEST(Output, RoomAfterHandingOver) {
  testing::Captured captured;
  auto output = testing::capture_output(captured);
  write_out(*output, std::string(kOutputBufferSize - 4, 'a'));
  char* at = nullptr;
  ASSERT_TRUE(reserve_out_handing_over(*output, 4, at));
  EXPECT_EQ(captured.writes, 0);
  ASSERT_TRUE(reserve_out_handing_over(*output, 5, at));
  EXPECT_EQ(captured.writes, 1);
  EXPECT_EQ(captured.out.size(), kOutputBufferSize - 4);
  std::memcpy(at, "bcd", 3);
  commit(*output, at + 3);
  EXPECT_FALSE(reserve_out_handing_over(*output, kOutputBufferSize + 1, at));
  testing::flushed(*output, captured);
  EXPECT_EQ(captured.out, std::string(kOutputBufferSize - 4, 'a') + "bcd");
  // A buffer that holds standard error goes out too, but gives no room:
  // the text then goes through write_out.
  write_err(*output, "e");
  EXPECT_FALSE(reserve_out_handing_over(*output, 1, at));
  EXPECT_EQ(captured.err, "e");
}

// A sink on which one stream fails with `error`; it records every delivery.
struct OneFailingStream {
  Stream failing;
  int error;
  std::vector<std::string> delivered;
};

int one_failing_write(void* context, Stream stream, const char* data,
                      std::size_t size) {
  auto* sink = static_cast<OneFailingStream*>(context);
  sink->delivered.push_back((stream == Stream::out ? "1:" : "2:") +
                            std::string(data, size));
  return stream == sink->failing ? sink->error : 0;
}

// The messages held for standard error were written before standard
// output's failure came to light: they still go out, later output does not.
TEST(Output, FailedWriteStillHandsOverHeldErrors) {
  OneFailingStream sink{Stream::out, EIO, {}};
  auto output = std::make_unique<Output>();
  set_sink(*output, OutputSink{one_failing_write, &sink});
  char errors[64];
  hold_streams_apart(*output, errors, sizeof errors);
  write_err(*output, "message\n");
  write_out(*output, std::string(kOutputBufferSize, 'o'));
  write_out(*output, "more");  // the full buffer goes out, and fails
  write_err(*output, "later\n");
  EXPECT_FALSE(flush_output(*output));
  EXPECT_EQ(out_error(*output), EIO);
  EXPECT_EQ(sink.delivered,
            (std::vector<std::string>{
                "1:" + std::string(kOutputBufferSize, 'o'), "2:message\n"}));
}

// Standard error that cannot be written loses its own bytes only, whether
// it shares the buffer with standard output or has its own: standard output
// gets every byte in order, standard error is tried once, and the exit
// status says that something was lost.
TEST(Output, FailedStandardErrorLosesOnlyItsOwnBytes) {
  for (bool apart : {false, true}) {
    SCOPED_TRACE(apart ? "streams held apart" : "one buffer for both");
    OneFailingStream sink{Stream::err, ENOSPC, {}};
    auto output = std::make_unique<Output>();
    set_sink(*output, OutputSink{one_failing_write, &sink});
    char errors[4];
    if (apart) hold_streams_apart(*output, errors, sizeof errors);
    write_out(*output, "verdict 1\n");
    write_err(*output, "message 1\n");
    write_out(*output, "verdict 2\n");
    write_err(*output, "message 2\n");
    EXPECT_TRUE(flush_output(*output));
    write_out(*output, "verdict 3\n");
    EXPECT_EQ(finish_output(*output), 1);
    EXPECT_EQ(out_error(*output), 0);
    EXPECT_EQ(err_error(*output), ENOSPC);
    std::string out;
    int err_writes = 0;
    for (const std::string& write : sink.delivered) {
      if (write.front() == '1') out += write.substr(2);
      err_writes += write.front() == '2' ? 1 : 0;
    }
    EXPECT_EQ(out, "verdict 1\nverdict 2\nverdict 3\n");
    EXPECT_EQ(err_writes, 1);
  }
}

// A handoff that keeps what it is given and whose writes all fail, for the
// writer's side of the hand-over alone.
struct FailingHandoff {
  char spare[kOutputBufferSize];
  std::vector<std::size_t> given;  // the sizes
  std::size_t err_held = 0;
};

char* failing_give(void* context, char*, std::size_t size,
                   std::size_t err_held) {
  auto* handoff = static_cast<FailingHandoff*>(context);
  handoff->given.push_back(size);
  handoff->err_held = err_held;
  return handoff->spare;
}

int failing_wait(void* context, std::size_t& err_held) {
  err_held = static_cast<FailingHandoff*>(context)->err_held;
  return EIO;
}

// A failed write of a buffer given away comes to light when standard error
// is next handed to the sink: its messages up to that buffer still go out,
// the rest and everything later does not, however long the text.
TEST(Output, FailureOfAGivenBufferEndsTheWritingWhereItComesToLight) {
  OneFailingStream sink{Stream::out, 0, {}};
  auto output = std::make_unique<Output>();
  set_sink(*output, OutputSink{one_failing_write, &sink});
  auto handoff = std::make_unique<FailingHandoff>();
  char errors[8];
  hold_streams_apart(*output, errors, sizeof errors);
  hand_buffers_over(*output,
                    Handoff{failing_give, failing_wait, handoff.get()});
  write_err(*output, "early\n");
  write_out(*output, std::string(kOutputBufferSize + 1, 'o'));
  EXPECT_EQ(handoff->given, std::vector<std::size_t>{kOutputBufferSize});
  write_err(*output, std::string(100, 'e'));
  EXPECT_EQ(out_error(*output), EIO);
  write_out(*output, "later");
  EXPECT_EQ(finish_output(*output), 1);
  EXPECT_EQ(sink.delivered,
            (std::vector<std::string>{
                "2:early\n", "2:tfo: write error: " +
                                 std::string(std::strerror(EIO)) + "\n"}));
}

#ifndef __wasi__  // WASI has no pipes, dup or pseudo-terminals

// Each end of `fds` closed when the test is over.
struct Descriptors {
  std::vector<int> fds;
  ~Descriptors() {
    for (int fd : fds) close(fd);
  }
  int add(int fd) {
    EXPECT_GE(fd, 0);
    fds.push_back(fd);
    return fd;
  }
};

int temporary_file(Descriptors& open) {
  char name[] = "/tmp/tfo-output-test.XXXXXX";
  int fd = open.add(mkstemp(name));
  unlink(name);
  return fd;
}

TEST(Output, DistinctDestinations) {
  Descriptors open;
  int first_file = temporary_file(open);
  int second_file = temporary_file(open);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  open.add(pipe_ends[0]);
  int pipe_in = open.add(pipe_ends[1]);
  int other_pipe[2];
  ASSERT_EQ(pipe(other_pipe), 0);
  open.add(other_pipe[0]);
  int other_pipe_in = open.add(other_pipe[1]);
  int null_device = open.add(::open("/dev/null", O_WRONLY));
  int null_again = open.add(::open("/dev/null", O_WRONLY));

  // Different files, pipes and devices.
  EXPECT_TRUE(distinct_destinations(first_file, second_file));
  EXPECT_TRUE(distinct_destinations(first_file, pipe_in));
  EXPECT_TRUE(distinct_destinations(pipe_in, other_pipe_in));
  EXPECT_TRUE(distinct_destinations(first_file, null_device));
  // One file, pipe or device shared by both (2>&1, or opened twice).
  EXPECT_FALSE(distinct_destinations(first_file, first_file));
  EXPECT_FALSE(distinct_destinations(first_file, open.add(dup(first_file))));
  EXPECT_FALSE(distinct_destinations(pipe_in, open.add(dup(pipe_in))));
  EXPECT_FALSE(distinct_destinations(null_device, null_again));
  // A descriptor that cannot be examined.
  EXPECT_FALSE(distinct_destinations(first_file, -1));
  EXPECT_FALSE(distinct_destinations(-1, first_file));
}

// Two terminals count as one destination, even two different ones: they may
// well be one screen.
TEST(Output, TerminalsAreOneDestination) {
  Descriptors open;
  int terminals[2];
  for (int& terminal : terminals) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) GTEST_SKIP() << "no pseudo-terminals here";
    open.add(master);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const char* name = ptsname(master);
    ASSERT_NE(name, nullptr);
    terminal = open.add(::open(name, O_RDWR | O_NOCTTY));
  }
  ASSERT_TRUE(isatty(terminals[0]) && isatty(terminals[1]));
  EXPECT_FALSE(distinct_destinations(terminals[0], terminals[1]));
  EXPECT_FALSE(distinct_destinations(terminals[0], terminals[0]));
  EXPECT_TRUE(distinct_destinations(terminals[0], temporary_file(open)));
}

#endif

}  // namespace
}  // namespace tfo
