#include "dialogue/dialogue_lanes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/dialogue.h"
#include "io/standard_streams.h"
#include "memory_io.h"
#include "xorshift.h"

namespace tfo {
namespace {

// Every write as the streams saw it, with a limit on the bytes each stream
// takes: the write that reaches it delivers what fits and fails with
// ENOSPC, as a full disk would. The lanes write one at a time, in turn.
struct Streams {
  std::string out;
  std::string err;
  std::string both;
  std::vector<std::size_t>
      out_writes;  // sizes of the writes of standard output
  // Every write, as the stream (1 or 2) and the size.
  std::vector<std::pair<int, std::size_t>> writes;
  std::size_t out_limit = std::string::npos;
  std::size_t err_limit = std::string::npos;
};

int limited_write(void* context, Stream stream, const char* data,
                  std::size_t size) {
  auto& streams = *static_cast<Streams*>(context);
  std::string& to = stream == Stream::out ? streams.out : streams.err;
  std::size_t limit =
      stream == Stream::out ? streams.out_limit : streams.err_limit;
  if (stream == Stream::out) streams.out_writes.push_back(size);
  streams.writes.emplace_back(static_cast<int>(stream), size);
  std::size_t room = limit - std::min(limit, to.size());
  std::size_t n = std::min(room, size);
  to.append(data, n);
  streams.both.append(data, n);
  return n < size ? ENOSPC : 0;
}

struct Result {
  Streams streams;
  int status = 0;
  std::uint64_t taken = 0;  // bytes of input read when the dialogue ended
};

// The dialogue on one thread, its writer set up as the console's.
Result plain_run(const std::string& text, std::size_t chunk, bool apart,
                 std::size_t out_limit, std::size_t err_limit) {
  Result result;
  result.streams.out_limit = out_limit;
  result.streams.err_limit = err_limit;
  testing::MemorySource source{text, chunk};
  auto input = testing::memory_input(source);
  input->source.ready = [](void*) { return true; };
  auto output = std::make_unique<Output>();
  auto buffer = std::make_unique<char[]>(kStandardOutputBufferSize);
  auto err_buffer = std::make_unique<char[]>(kOutputBufferSize);
  set_sink(*output, OutputSink{limited_write, &result.streams});
  use_buffer(*output, buffer.get(), kStandardOutputBufferSize);
  if (apart) hold_streams_apart(*output, err_buffer.get(), kOutputBufferSize);
  result.status = run_dialogue(*input, *output);
  result.taken = source.position;
  return result;
}

struct LanesResult {
  Result result;
  LanesEnd end;
};

LanesResult lanes_run(DialogueLanes& lanes, const std::string& text,
                      std::size_t chunk, bool apart, int count,
                      std::size_t part_reads, std::size_t out_limit,
                      std::size_t err_limit) {
  LanesResult run;
  run.result.streams.out_limit = out_limit;
  run.result.streams.err_limit = err_limit;
  testing::MemorySource source{text, chunk};
  LaneSettings settings{
      InputSource{testing::memory_read, &source, [](void*) { return true; }},
      OutputSink{limited_write, &run.result.streams}, apart, count, part_reads};
  run.end = run_dialogue_in_lanes(lanes, settings);
  run.result.status = run.end.status;
  run.result.taken = run.end.bytes_taken;
  return run;
}

struct LanesDeleter {
  void operator()(DialogueLanes* lanes) const { free_dialogue_lanes(lanes); }
};

std::unique_ptr<DialogueLanes, LanesDeleter> new_lanes() {
  return std::unique_ptr<DialogueLanes, LanesDeleter>(make_dialogue_lanes());
}

// A dialogue of `lines` lines of every kind the reader and the dialogue
// tell apart, some of them long enough to be taken in several pieces.
std::string random_dialogue(testing::Xorshift& random, int lines,
                            bool with_exit) {
  const std::string kinds[] = {
      "FR_AMR 12 HR_AMR 10\n",
      "GSM_EFR 1 GSM_EFR 1\r\n",
      "GSM_FR 3 GSM_FR x x 1 n\n",
      "UMTS_AMR_2 255 xxxxxxxx 8 y UMTS_AMR_2 127 xxxxxxxx 8 n\n",
      "no such case\n",
      "FR_AMR 99 HR_AMR 10\n",
      "\n",
      "  \t \n",
      "h\n",
      "; a comment\n",
      std::string(300, 'x') + "\n",
      std::string(254, 'y') + "; comment in the second piece\n",
      std::string(253, ' ') + "\r\n",
      std::string(254, 'z') + "\r\n",
      std::string(600, ' ') + "FR_AMR 12 HR_AMR 10\n",
      "a bare \r in a line\n",
  };
  constexpr std::size_t kKinds = std::size(kinds);
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::size_t kind = testing::next_below(random, 40);
    // Mostly accepted lines; comments and the help text now and then.
    if (kind >= kKinds) kind = kind % 4;
    if (kind == 9 && testing::next_below(random, 4) != 0) kind = 0;
    if (kind == 8 && testing::next_below(random, 4) != 0) kind = 1;
    text += kinds[kind];
  }
  if (with_exit) {
    std::size_t middle = text.find('\n', text.size() / 2);
    text.insert(middle == std::string::npos ? text.size() : middle + 1, "e\n");
  }
  if (testing::next_below(random, 3) == 0)
    text += "FR_AMR 12 HR_AMR";  // no newline
  return text;
}

void expect_same(const Result& plain, const Result& lanes, bool apart,
                 const std::string& what) {
  EXPECT_EQ(lanes.streams.out, plain.streams.out) << what;
  EXPECT_EQ(lanes.streams.err, plain.streams.err) << what;
  EXPECT_EQ(lanes.status, plain.status) << what;
  EXPECT_EQ(lanes.streams.out_writes, plain.streams.out_writes) << what;
  // Standard error too is written in the same writes, each in its place
  // among those of standard output.
  EXPECT_EQ(lanes.streams.writes, plain.streams.writes) << what;
  if (!apart) {
    EXPECT_EQ(lanes.streams.both, plain.streams.both) << what;
  }
}

TEST(DialogueLanes, WriteWhatTheDialogueOnOneThreadWrites) {
  auto lanes = new_lanes();
  ASSERT_NE(lanes, nullptr);
  testing::Xorshift random{20261226};
  for (int round = 0; round < 60; ++round) {
    bool with_exit = round % 5 == 4;
    std::string text = random_dialogue(
        random, 20 + static_cast<int>(testing::next_below(random, 400)),
        with_exit);
    std::size_t chunks[] = {1, 7, 100, 254, 255, 509, 4096};
    std::size_t chunk = chunks[round % std::size(chunks)];
    for (bool apart : {true, false}) {
      Result plain =
          plain_run(text, chunk, apart, std::string::npos, std::string::npos);
      for (std::size_t part_reads : {1u, 2u}) {
        int count = 2 + round % 2;
        LanesResult run =
            lanes_run(*lanes, text, chunk, apart, count, part_reads,
                      std::string::npos, std::string::npos);
        ASSERT_TRUE(run.end.ran);
        std::string what = "round " + std::to_string(round) + ", chunk " +
                           std::to_string(chunk) + (apart ? ", apart" : "") +
                           ", reads " + std::to_string(part_reads);
        expect_same(plain, run.result, apart, what);
        EXPECT_EQ(run.result.taken, plain.taken) << what;
        EXPECT_GE(run.end.bytes_read, run.result.taken) << what;
      }
    }
  }
}

TEST(DialogueLanes, ALongInputInPartsOfFullBlocks) {
  // Parts of whole blocks, as the console reads them: standard output in
  // writes of up to the writer's buffer, the help text filling parts.
  auto lanes = new_lanes();
  ASSERT_NE(lanes, nullptr);
  testing::Xorshift random{7};
  std::string text = random_dialogue(random, 40000, false);
  // Parts whose help texts fill more than the room held for a part.
  text += std::string(2000, 'h') + "\n";
  for (int i = 0; i < 5000; ++i) text += "h\n";
  text += random_dialogue(random, 20000, true);
  for (bool apart : {true, false}) {
    Result plain = plain_run(text, kInputBlockSize, apart, std::string::npos,
                             std::string::npos);
    LanesResult run = lanes_run(*lanes, text, kInputBlockSize, apart, 3, 2,
                                std::string::npos, std::string::npos);
    ASSERT_TRUE(run.end.ran);
    expect_same(plain, run.result, apart, apart ? "apart" : "shared");
    EXPECT_EQ(run.result.taken, plain.taken);
    EXPECT_LT(run.result.taken, text.size());  // the exit came first
    EXPECT_GT(plain.streams.out_writes.size(), 10u);
  }
}

TEST(DialogueLanes, AFullStreamEndsTheOutputWhereItWould) {
  auto lanes = new_lanes();
  ASSERT_NE(lanes, nullptr);
  testing::Xorshift random{99};
  std::string text = random_dialogue(random, 3000, false);
  Result whole =
      plain_run(text, 509, true, std::string::npos, std::string::npos);
  ASSERT_GT(whole.streams.out.size(), 100000u);
  ASSERT_GT(whole.streams.err.size(), 1000u);
  for (int round = 0; round < 24; ++round) {
    bool apart = round % 2 == 0;
    // Standard output full at some byte, or standard error, or both.
    std::size_t out_limit =
        round % 3 == 1 ? std::string::npos
                       : testing::next_below(random, whole.streams.out.size());
    std::size_t err_limit =
        round % 3 == 0 ? std::string::npos
                       : testing::next_below(random, whole.streams.err.size());
    Result plain = plain_run(text, 509, apart, out_limit, err_limit);
    LanesResult run =
        lanes_run(*lanes, text, 509, apart, 3, 1, out_limit, err_limit);
    std::string what = "round " + std::to_string(round) + ", out limit " +
                       std::to_string(out_limit) + ", err limit " +
                       std::to_string(err_limit);
    EXPECT_EQ(run.result.status, 1) << what;
    expect_same(plain, run.result, apart, what);
    EXPECT_EQ(run.result.taken, plain.taken) << what;
  }
}

TEST(DialogueLanes, TheEchoIsGuessedFromTheCommentLinesRead) {
  // The tool's thread guesses the echo from the comment lines it reads; a
  // part run on a wrong guess runs again once its turn has come. Reads of
  // 512 bytes: the 200 accepted lines before the line tried take 4,000.
  struct Case {
    const char* what;
    std::string line;
    bool echo_on;      // the line turns the echo on
    bool guess_wrong;  // the parts after it run again
  };
  const Case cases[] = {
      {"a comment that begins the second piece of a long line",
       std::string(254, 'a') + " ; c\n", true, false},
      {"a comment that begins the third piece, after a carriage return",
       std::string(253, 'a') + "\r" + std::string(254, 'b') + "; c\r\n", true,
       false},
      {"a semicolon in the middle of a piece", std::string(300, 'a') + " ; c\n",
       false, false},
      // The read ends right after the semicolon: the guess takes it for a
      // comment, which the next byte shows it is not.
      {"a semicolon that ends a read, a letter after it",
       std::string(95, ' ') + ";x\n", false, true},
  };
  auto lanes = new_lanes();
  ASSERT_NE(lanes, nullptr);
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "FR_AMR 12 HR_AMR 10\n";
    text += c.line;
    for (int i = 0; i < 400; ++i) text += "GSM_EFR 1 GSM_EFR 1\n";
    Result plain =
        plain_run(text, 512, true, std::string::npos, std::string::npos);
    LanesResult run = lanes_run(*lanes, text, 512, true, 2, 1,
                                std::string::npos, std::string::npos);
    expect_same(plain, run.result, true, c.what);
    EXPECT_EQ(
        plain.streams.out.find("GSM_EFR 1 GSM_EFR 1\n---") != std::string::npos,
        c.echo_on)
        << c.what;
    EXPECT_EQ(run.end.parts_run_again > 0, c.guess_wrong) << c.what;
  }
}

}  // namespace
}  // namespace tfo
