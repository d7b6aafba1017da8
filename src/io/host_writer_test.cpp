#include "io/host_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "handoff_script.h"
#include "io/output.h"

namespace tfo {
namespace {

using testing::expect_same_writes;
using testing::record_write;
using testing::Recorded;
using testing::write_script;

// A host that holds as many buffers as it may and writes the oldest only
// to make room for another or when synced, so that a failed write comes to
// light some buffers after the one that failed; after it, it drops what it
// holds and refuses what comes.
struct LateHost {
  Recorded* recorded = nullptr;
  std::deque<std::string> held;
  int error = 0;
  std::uint64_t reached = 0;
};

void write_oldest(LateHost& host) {
  std::string buffer = std::move(host.held.front());
  host.held.pop_front();
  if (host.error != 0) return;
  host.error =
      record_write(host.recorded, Stream::out, buffer.data(), buffer.size());
  if (host.error == 0) host.reached += buffer.size();
}

int late_write(void* context, const char* data, std::size_t size) {
  auto& host = *static_cast<LateHost*>(context);
  if (host.error != 0) return host.error;
  if (host.held.size() == kHostWriterBuffers) write_oldest(host);
  host.held.emplace_back(data, size);
  return 0;
}

int late_sync(void* context) {
  auto& host = *static_cast<LateHost*>(context);
  while (!host.held.empty()) write_oldest(host);
  return host.error;
}

std::uint64_t late_reached(void* context) {
  return static_cast<LateHost*>(context)->reached;
}

// One run of the script, by the writer alone or through a late host.
struct HostRun {
  Recorded recorded;
  LateHost host;
  HostWriter writer;
  std::unique_ptr<Output> output = std::make_unique<Output>();
  std::string buffer = std::string(700, '\0');
  char errors[40];
  int status = -1;
};

void run_script(HostRun& run, bool apart, bool through_host, int fail_at) {
  run.recorded.fail_at = fail_at;
  Output& output = *run.output;
  set_sink(output, OutputSink{record_write, &run.recorded});
  use_buffer(output, run.buffer.data(), run.buffer.size());
  if (apart) hold_streams_apart(output, run.errors, sizeof run.errors);
  if (through_host) {
    run.host.recorded = &run.recorded;
    run.writer.host = HostCalls{late_write, late_sync, late_reached, &run.host};
    hand_buffers_over(output, host_writer_handoff(run.writer));
  }
  write_script(output);
  run.status = finish_output(output);
}

// Through the host, standard output goes out in the same pieces, and a
// failed write found buffers later ends the output at the same point, with
// the same messages of standard error and the same report, as where the
// writer alone writes each buffer.
TEST(HostWriter, SinkSeesWhatItSeesWithoutTheHost) {
  for (bool apart : {false, true}) {
    HostRun counted;
    run_script(counted, apart, false, 0);
    const int last = counted.recorded.out_calls;
    ASSERT_GT(last, static_cast<int>(kHostWriterBuffers) * 3);
    for (int fail_at : {0, 1, 2, 3, last / 2, last - 1, last}) {
      SCOPED_TRACE(
          (apart ? "streams held apart, write " : "one buffer, write ") +
          std::to_string(fail_at) + " fails");
      HostRun alone;
      run_script(alone, apart, false, fail_at);
      HostRun handed;
      run_script(handed, apart, true, fail_at);
      EXPECT_EQ(alone.status, fail_at == 0 ? 0 : 1);
      EXPECT_EQ(handed.status, alone.status);
      expect_same_writes(handed.recorded, alone.recorded, apart);
    }
  }
}

// Without a host that names a descriptor there is no host writer.
TEST(HostWriter, NoneWhereTheHostNamesNone) {
  HostWriter writer;
#if !defined(__wasi__)
  EXPECT_FALSE(find_host_writer(writer));
#else
  EXPECT_EQ(find_host_writer(writer),
            std::getenv(kHostWriterVariable) != nullptr);
#endif
}

}  // namespace
}  // namespace tfo
