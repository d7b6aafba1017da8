#ifndef TFO_TESTS_SUPPORT_HANDOFF_SCRIPT_H
#define TFO_TESTS_SUPPORT_HANDOFF_SCRIPT_H

// A fixed script of writes to both streams and a sink that records every
// call, for holding a handoff (the writer thread, the host's writer) to the
// writer alone: the same pieces of standard output, the same bytes of
// standard error and the same failures.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>
#if !defined(__wasi__)
#include <chrono>
#include <thread>
#endif

#include "io/output.h"

namespace tfo::testing {

// Every sink call, in order, as "1:bytes" or "2:bytes"; the call numbered
// `fail_at` (counted from 1, standard output only) fails with EIO. Writes
// to standard output are slow where there are threads, so that the tool
// runs ahead of the writer thread.
struct Recorded {
  std::vector<std::string> calls;
  int out_calls = 0;
  int fail_at = 0;
};

inline int record_write(void* context, Stream stream, const char* data,
                        std::size_t size) {
  auto* recorded = static_cast<Recorded*>(context);
  if (stream == Stream::out) {
#if !defined(__wasi__)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
#endif
    if (++recorded->out_calls == recorded->fail_at) return EIO;
  }
  recorded->calls.push_back((stream == Stream::out ? "1:" : "2:") +
                            std::string(data, size));
  return 0;
}

// Texts of both streams, some longer than standard error's buffer, with a
// read that does not wait (hand_over_held) every so often. Standard error's
// buffer fills up more often than standard output's.
inline void write_script(Output& output) {
  for (int i = 0; i < 400; ++i) {
    std::string text = std::to_string(i) + std::string(i % 37, 'o') + "\n";
    if (i % 29 == 0) text += std::string(250, 'x');
    write_out(output, text);
    if (i % 11 == 0) write_err(output, "error " + std::to_string(i) + "\n");
    if (i % 97 == 0) hand_over_held(output);
  }
}

inline std::vector<std::string> out_calls(const Recorded& recorded) {
  std::vector<std::string> calls;
  for (const std::string& call : recorded.calls) {
    if (call.compare(0, 2, "1:") == 0) calls.push_back(call);
  }
  return calls;
}

inline std::string err_bytes(const Recorded& recorded) {
  std::string bytes;
  for (const std::string& call : recorded.calls) {
    if (call.compare(0, 2, "2:") == 0) bytes += call.substr(2);
  }
  return bytes;
}

// A run through a handoff gives what the writer alone gives: the same sink
// calls in the same order; held apart, where the order between the two
// streams cannot be seen and standard error may go in other pieces, the
// same calls for standard output and the same bytes of standard error.
inline void expect_same_writes(const Recorded& handed, const Recorded& alone,
                               bool apart) {
  if (!apart) {
    EXPECT_EQ(handed.calls, alone.calls);
    return;
  }
  EXPECT_EQ(out_calls(handed), out_calls(alone));
  EXPECT_EQ(err_bytes(handed), err_bytes(alone));
}

}  // namespace tfo::testing

#endif
