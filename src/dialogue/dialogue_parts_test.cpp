#include "dialogue/dialogue_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/dialogue.h"
#include "memory_io.h"

namespace tfo {
namespace {

struct Streams {
  std::string out;
  std::string err;
  std::string both;
  int status = 0;
};

// A dialogue's input, served in reads of at most `chunk` bytes, and its
// output, in memory.
struct InMemory {
  explicit InMemory(std::string text, std::size_t chunk = kInputBlockSize)
      : source{std::move(text), chunk} {}
  testing::MemorySource source;
  std::unique_ptr<Input> input = testing::memory_input(source);
  testing::Captured captured;
  std::unique_ptr<Output> output = testing::capture_output(captured);
};

Streams whole_run(const std::string& text) {
  InMemory run{text};
  int status = run_dialogue(*run.input, *run.output);
  return {run.captured.out, run.captured.err, run.captured.both, status};
}

// The run of one part, begun at `part`.
struct PartRun {
  Streams streams;
  DialoguePartEnd end;
};

PartRun run_part(const std::string& text, DialoguePart part) {
  InMemory run{text, 7};
  DialoguePartEnd end = run_dialogue_part(*run.input, *run.output, part);
  return {{run.captured.out, run.captured.err, run.captured.both, end.status},
          end};
}

// The input cut where next_line_start says a line begins at or after each
// of `cuts`; every part run with the echo off, and again with it on where
// the parts before it switched it on; the parts after an exit left out:
// both streams as the parts that count wrote them.
Streams run_in_parts(const std::string& text,
                     const std::vector<std::size_t>& cuts) {
  std::vector<std::size_t> starts{0};
  for (std::size_t cut : cuts) {
    long found = next_line_start(std::string_view(text).substr(cut));
    if (found < 0) continue;
    std::size_t start = cut + static_cast<std::size_t>(found);
    if (start < starts.back()) start = starts.back();
    starts.push_back(start);
  }
  starts.push_back(text.size());
  Streams joined;
  int echo_input = 0;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    std::string part = text.substr(starts[i], starts[i + 1] - starts[i]);
    DialoguePart guessed{i == 0, i + 2 == starts.size(), 0};
    PartRun run = run_part(part, guessed);
    if (echo_input == 1) {
      PartRun again = run_part(part, DialoguePart{false, guessed.closes, 1});
      EXPECT_EQ(again.end.exited, run.end.exited);
      EXPECT_EQ(again.end.echo_input, 1);
      run = again;
    }
    joined.out += run.streams.out;
    joined.err += run.streams.err;
    joined.both += run.streams.both;
    joined.status |= run.streams.status;
    if (run.end.exited) break;
    echo_input = run.end.echo_input;
  }
  return joined;
}

const std::string kLong = "FR_AMR 1 FR_AMR 1" + std::string(250, ' ') + "; x";

// Comments, exits, help, rejected lines, a line longer than a piece, CR LF,
// a carriage return at a piece's end, a last line without its line feed.
const std::string kInputs[] = {
    "",
    "\n",
    "FR_AMR 12 HR_AMR 10",
    "FR_AMR 12 HR_AMR 10\nbad line\nh\nGSM_FR 1 GSM_HR 1\n",
    "UMTS_AMR 1 UMTS_AMR_2 11\n;\nFR_AMR 3 FR_AMR 3\n; two\nbad\n",
    "GSM_EFR 1 GSM_EFR 1\r\n;c\r\nFR_AMR 5 HR_AMR 4\r\ne\r\nFR_AMR 1 FR_AMR "
    "1\n",
    "e\n; never\nFR_AMR 1 FR_AMR 1\n",
    "FR_AMR 1 FR_AMR 1\ne",
    kLong + "\n" + kLong + "\r\n; c\n" + kLong,
    std::string(253, 'x') + "\r\nFR_AMR 2 FR_AMR 2\n" + std::string(254, ';') +
        "\nh\n",
    "; a\n\n\n;\nFR_AMR 12 HR_AMR 10\n\n e\ne x\nFR_AMR 1 FR_AMR 1\n",
};

TEST(DialogueParts, TwoPartsAtEveryCutWriteTheWholeRun) {
  for (const std::string& text : kInputs) {
    SCOPED_TRACE(text);
    Streams whole = whole_run(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      SCOPED_TRACE(cut);
      Streams parts = run_in_parts(text, {cut});
      ASSERT_EQ(parts.both, whole.both);
      ASSERT_EQ(parts.out, whole.out);
      ASSERT_EQ(parts.err, whole.err);
      ASSERT_EQ(parts.status, whole.status);
    }
  }
}

TEST(DialogueParts, ManyPartsEmptyOnesAmongThem) {
  for (const std::string& text : kInputs) {
    SCOPED_TRACE(text);
    Streams whole = whole_run(text);
    for (std::size_t step = 1; step < 40; ++step) {
      std::vector<std::size_t> cuts;
      // Cuts twice at each place: the second part there is empty.
      for (std::size_t cut = step; cut < text.size(); cut += step) {
        cuts.push_back(cut);
        cuts.push_back(cut);
      }
      SCOPED_TRACE(step);
      Streams parts = run_in_parts(text, cuts);
      ASSERT_EQ(parts.both, whole.both);
      ASSERT_EQ(parts.status, whole.status);
    }
  }
}

TEST(DialogueParts, NextLineStartIsAfterTheFirstLineFeed) {
  struct Case {
    std::string bytes;
    long start;
  };
  const Case cases[] = {
      {"", -1},
      {"abc", -1},
      {"\n", 1},
      {"ab\ncd\n", 3},
      {"a\r\nb", 3},
      {"\r", -1},
      {std::string(300, 'x') + "\n", 301},
      {std::string(253, 'x') + "\r\nz", 255},
      {std::string(kInputBlockSize, 'x') + "\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(next_line_start(c.bytes), c.start);
  }
}

}  // namespace
}  // namespace tfo
