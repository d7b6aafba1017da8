#include "io/writer_thread.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "handoff_script.h"
#include "io/output.h"

namespace tfo {
namespace {

using testing::record_write;
using testing::Recorded;
using testing::write_script;

// One run of the writer over a fixed script of writes, with or without a
// writer thread.
struct WriterRun {
  Recorded recorded;
  std::unique_ptr<Output> output = std::make_unique<Output>();
  std::unique_ptr<WriterThread> writer = std::make_unique<WriterThread>();
  std::vector<std::string> buffers =
      std::vector<std::string>(kWriterBuffers, std::string(2000, '\0'));
  char errors[40];
  int status = -1;
};

enum Script { kShared, kApart };

// The writer alone, with a writer thread, or with one the system refused.
enum Writing { kAlone, kThreaded, kRefused };

// The fixed script of writes over the writer.
void run_script(WriterRun& run, Script script, Writing writing, int fail_at) {
  run.recorded.fail_at = fail_at;
  Output& output = *run.output;
  set_sink(output, OutputSink{record_write, &run.recorded});
  use_buffer(output, run.buffers[0].data(), run.buffers[0].size());
  if (script == kApart) {
    hold_streams_apart(output, run.errors, sizeof run.errors);
  }
  if (writing != kAlone) {
    run.writer->thread.refused = writing == kRefused;
    run.writer->sink = sink_of(output);
    for (std::size_t i = 0; i < kWriterBuffers; ++i) {
      run.writer->buffers[i] = run.buffers[i].data();
    }
    hand_buffers_over(output, writer_thread_handoff(*run.writer));
  }
  write_script(output);
  run.status = finish_output(output);
  stop_writer_thread(*run.writer);
}

// The thread, or the tool's own thread where the system refused one,
// writes standard output in the same pieces, in the same order among the
// sink's calls where the order can be seen, as the writer alone; and a
// failed write ends the output at the same point, with the same messages of
// standard error and the same report.
TEST(WriterThread, SinkSeesWhatItSeesWithoutTheThread) {
  struct Case {
    const char* name;
    Script script;
    int fail_at;
  };
  const Case cases[] = {
      {"one buffer for both", kShared, 0},
      {"streams held apart", kApart, 0},
      {"one buffer for both, first write fails", kShared, 1},
      {"one buffer for both, a later write fails", kShared, 3},
      {"streams held apart, first write fails", kApart, 1},
      {"streams held apart, a later write fails", kApart, 3},
      {"one buffer for both, the last write fails", kShared, -1},
      {"streams held apart, the last write fails", kApart, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fail_at = c.fail_at;
    if (fail_at < 0) {
      WriterRun counted;
      run_script(counted, c.script, kAlone, 0);
      fail_at = counted.recorded.out_calls;
    }
    WriterRun alone;
    run_script(alone, c.script, kAlone, fail_at);
    EXPECT_EQ(alone.status, fail_at == 0 ? 0 : 1);
    for (Writing writing : {kThreaded, kRefused}) {
      SCOPED_TRACE(writing == kThreaded ? "thread" : "thread refused");
      WriterRun handed;
      run_script(handed, c.script, writing, fail_at);
      EXPECT_EQ(handed.status, alone.status);
      expect_same_writes(handed.recorded, alone.recorded, c.script == kApart);
    }
  }
}

// The thread starts only with the first buffer given.
TEST(WriterThread, StartsWithTheFirstBufferGiven) {
  WriterRun run;
  set_sink(*run.output, OutputSink{record_write, &run.recorded});
  run.writer->sink = sink_of(*run.output);
  for (std::size_t i = 0; i < kWriterBuffers; ++i) {
    run.writer->buffers[i] = run.buffers[i].data();
  }
  use_buffer(*run.output, run.buffers[0].data(), run.buffers[0].size());
  hand_buffers_over(*run.output, writer_thread_handoff(*run.writer));
  // Short pieces before a read are written at once, without the thread.
  write_out(*run.output, "help\n");
  hand_over_held(*run.output);
  EXPECT_EQ(run.recorded.calls, std::vector<std::string>{"1:help\n"});
  write_out(*run.output, std::string(1999, 'a'));
  EXPECT_FALSE(run.writer->thread.started);
  write_out(*run.output, std::string(10000, 'b'));
  // On one processor it would only take turns with the tool: it never
  // starts there.
  EXPECT_EQ(run.writer->thread.started, usable_processors() > 1);
  EXPECT_EQ(finish_output(*run.output), 0);
  std::string out;
  for (const std::string& call : run.recorded.calls) out += call.substr(2);
  EXPECT_EQ(out, "help\n" + std::string(1999, 'a') + std::string(10000, 'b'));
  stop_writer_thread(*run.writer);
  EXPECT_FALSE(run.writer->thread.started);
}

}  // namespace
}  // namespace tfo
