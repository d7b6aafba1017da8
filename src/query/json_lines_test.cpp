// tfo-query json in the test process: every object as case_json writes it
// for the piece decided alone, whether the memo of configurations held its
// tail or not, and the console's commands and pieces.

#include "query/json_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/case_json.h"
#include "api/decide_piece.h"
#include "api/memory_sink.h"

namespace tfo {
namespace {

// Standard output of tfo-query json on `text`.
std::string json_lines_text(std::string_view text,
                            JsonLinesOptions options = {}) {
  auto input = std::make_unique<Input>();
  input->source = memory_input(text);
  MemoryStreams streams;
  std::unique_ptr<Output> output = memory_output(streams);
  write_json_lines(*input, *output, options);
  flush_output(*output);
  EXPECT_EQ(streams.err, "");
  return streams.out;
}

std::vector<std::string> json_lines(std::string_view text,
                                    JsonLinesOptions options = {}) {
  std::string whole = json_lines_text(text, options);
  std::vector<std::string> lines;
  std::string_view out = whole;
  for (std::size_t end = out.find('\n'); end != std::string_view::npos;
       end = out.find('\n')) {
    lines.emplace_back(out.substr(0, end));
    out.remove_prefix(end + 1);
  }
  EXPECT_EQ(out, "") << "a last object without its newline";
  return lines;
}

// The reference: the piece decided on its own and its object written whole.
std::string object_of(std::string_view piece, LineOrigin origin,
                      const Suggestions* suggestions = nullptr) {
  std::string_view text = piece;
  if (text.ends_with('\n')) text.remove_suffix(1);
  return case_json(text, decide_piece(piece), origin, suggestions);
}

TEST(JsonLines, RepeatedConfigurationsAsDecidedAlone) {
  // The same configurations again, written otherwise (spacing, the other
  // spelling of a name, a number for the same sets) and between others:
  // each object as the line decided alone.
  const std::vector<std::string> pieces = {
      "FR_AMR 12 HR_AMR 10\n",
      "FR_AMR      12                       HR_AMR     10\n",
      "UMTS_AMR_2 1 HR_AMR ---x-x-x --xxxxxx 3 n\n",
      "UMTS_AMR2 1 HR_AMR ---x-x-x --xxxxxx 3 n\n",
      "FR_AMR 1 FR_AMR 1\n",
      "FR_AMR x--x-x-x x--x-x-x 4 n FR_AMR x--x-x-x x--x-x-x 4 n\n",
      "FR_AMR 16 HR_AMR 1\n",
      "FR_AMR 12 HR_AMR 10 and words after it\n",
      "GSM_FR 1 GSM_FR 2\n",
      "GSM_FR 3 GSM_FR 2\n",
      "UMTS_AMR-WB 5 FR_AMR_WB 0\n",
      "UMTS_AMR_WB 5 FR_AMR-WB 0\n",
      "FR_AMR 1 FR_AMR 1\n",
  };
  std::string input;
  for (const std::string& piece : pieces) input += piece;
  std::vector<std::string> lines = json_lines(input);
  ASSERT_EQ(lines.size(), pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(lines[i], object_of(pieces[i], {i + 1, 1})) << pieces[i];
  }
}

TEST(JsonLines, CommandsPiecesAndLineNumbers) {
  // A comment, "h" and a blank line before the case; a line of 300
  // characters in two pieces, the second rejected on its own; "e" ends.
  std::string long_line = "FR_AMR 1 FR_AMR 1" + std::string(237, ' ') +
                          "HR_AMR 1 HR_AMR 1" + std::string(29, ' ') + "\r\n";
  std::string input =
      "; remark\nh\n\nFR_AMR 12 HR_AMR 10\r\n" + long_line + "e\nx\n";
  std::vector<std::string> lines = json_lines(input);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], object_of("\n", {3, 1}));
  EXPECT_EQ(lines[1], object_of("FR_AMR 12 HR_AMR 10\n", {4, 1}));
  EXPECT_EQ(lines[2],
            object_of(std::string_view(long_line).substr(0, 254), {5, 1}));
  EXPECT_EQ(lines[3], object_of(long_line.substr(254, 46) + "\n", {5, 2}));
  EXPECT_NE(lines[2].find(R"("accepted":true)"), std::string::npos);
}

// Lines of many batches and blocks: some 400 configurations, each again
// within a batch and across batches, between rejected lines, comments and
// lines of two pieces; the pieces and their origins as decided alone.
struct ManyLines {
  std::string input;
  std::vector<std::string> pieces;
  std::vector<LineOrigin> origins;
};

ManyLines many_lines(int count) {
  ManyLines many;
  const std::vector<std::string> types = {
      "FR_AMR",     "HR_AMR",      "UMTS_AMR", "UMTS_AMR_2",
      "OFR_AMR-WB", "UMTS_AMR-WB", "GSM_FR"};
  std::uint32_t state = 7;
  auto next = [&state](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  std::string& input = many.input;
  std::vector<std::string>& pieces = many.pieces;
  std::vector<LineOrigin>& origins = many.origins;
  std::size_t line = 0;
  for (int i = 0; i < count; ++i) {
    ++line;
    std::uint32_t kind = next(40);
    std::string text;
    if (kind == 0) {
      input += "; a comment\n";
      continue;
    }
    if (kind == 1) {
      text = "FR_AMR 1 FR_AMR 1" + std::string(250, ' ') + "HR_AMR 1 FR_AMR 2";
      input += text + '\n';
      pieces.push_back(text.substr(0, 254));
      origins.push_back({line, 1});
      pieces.push_back(text.substr(254) + '\n');
      origins.push_back({line, 2});
      continue;
    }
    if (kind == 2) {
      text = "FR_AMR 16 HR_AMR " + std::to_string(next(20));
    } else {
      text = types.at(next(3)) + ' ' + std::to_string(next(12)) + ' ' +
             types.at(next(types.size())) + ' ' + std::to_string(next(8));
    }
    input += text + '\n';
    pieces.push_back(text + '\n');
    origins.push_back({line, 1});
  }
  return many;
}

TEST(JsonLines, BatchesOfManyLinesAsDecidedAlone) {
  // 6,000 lines, on the lanes the processors allow (-1) and on each count
  // of them (0: the tool's thread alone), with the memo's own budget and
  // with one that fills within the first batches, after which every miss
  // is decided again: each object as the line decided alone.
  ManyLines many = many_lines(6000);
  for (std::size_t budget : {std::size_t{0}, std::size_t{64} * 1024}) {
    for (int lanes = -1; lanes <= 3; ++lanes) {
      SCOPED_TRACE(::testing::Message()
                   << lanes << " lanes, budget " << budget);
      JsonLinesOptions options;
      options.batch_lanes = lanes;
      options.memo_budget = budget;
      std::vector<std::string> lines = json_lines(many.input, options);
      ASSERT_EQ(lines.size(), many.pieces.size());
      for (std::size_t i = 0; i < many.pieces.size(); ++i) {
        ASSERT_EQ(lines[i], object_of(many.pieces[i], many.origins[i]))
            << many.pieces[i];
      }
    }
  }
}

// A sink that keeps standard output and fails its write number `fail_at`
// (from 1) with EIO, writing nothing of it.
struct FailingSink {
  std::string out;
  std::vector<std::size_t> writes;  // the size of each write that landed
  std::size_t fail_at = 0;
  std::size_t tried = 0;
};

int write_or_fail(void* context, Stream stream, const char* data,
                  std::size_t size) {
  auto& sink = *static_cast<FailingSink*>(context);
  EXPECT_EQ(stream, Stream::out);
  if (++sink.tried == sink.fail_at) return EIO;
  sink.out.append(data, size);
  sink.writes.push_back(size);
  return 0;
}

TEST(JsonLines, AFailedWriteEndsTheOutputOnEveryLane) {
  // 20,000 lines give some 14 MB in writes of a batch or more: the write
  // that fails, early or late, is the last tried, the objects before it are
  // out whole and in order, and the failure is the tool's.
  ManyLines many = many_lines(20000);
  std::string whole = json_lines_text(many.input);
  for (int lanes = -1; lanes <= 3; ++lanes) {
    for (std::size_t fail_at : {1u, 2u, 7u, 25u}) {
      SCOPED_TRACE(::testing::Message()
                   << lanes << " lanes, write " << fail_at);
      FailingSink sink;
      sink.fail_at = fail_at;
      auto input = std::make_unique<Input>();
      std::string_view rest = many.input;
      input->source = memory_input(rest);
      auto output = std::make_unique<Output>();
      set_sink(*output, OutputSink{write_or_fail, &sink});
      JsonLinesOptions options;
      options.batch_lanes = lanes;
      write_json_lines(*input, *output, options);
      EXPECT_FALSE(flush_output(*output));
      EXPECT_EQ(out_error(*output), EIO);
      EXPECT_EQ(sink.tried, fail_at);
      EXPECT_EQ(sink.out, whole.substr(0, sink.out.size()));
      if (!sink.out.empty()) {
        EXPECT_TRUE(sink.out.ends_with('\n'));
      }
    }
  }
}

// A source that hands out one line a read and counts the objects written
// before each read.
struct LineByLine {
  std::vector<std::string> lines;
  std::size_t given = 0;
  MemoryStreams* streams = nullptr;
  std::vector<std::size_t> objects_before;
};

long read_one_line(void* context, char* buffer, std::size_t capacity) {
  auto& source = *static_cast<LineByLine*>(context);
  const std::string& out = source.streams->out;
  source.objects_before.push_back(
      static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')));
  if (source.given == source.lines.size()) return 0;
  const std::string& line = source.lines[source.given++];
  EXPECT_LE(line.size(), capacity);
  std::copy(line.begin(), line.end(), buffer);
  return static_cast<long>(line.size());
}

TEST(JsonLines, EveryObjectIsWrittenBeforeTheReaderWaits) {
  // Lines that come one at a time, as from someone typing, on every count
  // of lanes: before each read, the object of every line before it is out.
  for (int lanes = -1; lanes <= 3; ++lanes) {
    SCOPED_TRACE(lanes);
    LineByLine source;
    source.lines = {"FR_AMR 12 HR_AMR 10\n",
                    "FR_AMR 12 HR_AMR 10\n",
                    "x\n",
                    "; remark\n",
                    "UMTS_AMR 2 UMTS_AMR_2 2\n",
                    "FR_AMR 1 FR_AMR 1\n"};
    MemoryStreams streams;
    source.streams = &streams;
    auto input = std::make_unique<Input>();
    input->source = InputSource{read_one_line, &source};
    std::unique_ptr<Output> output = memory_output(streams);
    JsonLinesOptions options;
    options.batch_lanes = lanes;
    write_json_lines(*input, *output, options);
    flush_output(*output);
    EXPECT_EQ(source.objects_before,
              (std::vector<std::size_t>{0, 1, 2, 3, 3, 4, 5}));
  }
}

TEST(JsonLines, SuggestionsForEachLine) {
  std::vector<std::string> lines =
      json_lines("UMTS_AMR 2 UMTS_AMR_2 4\nx\n", {true, 3});
  ASSERT_EQ(lines.size(), 2u);
  Suggestions three = suggest("UMTS_AMR 2 UMTS_AMR_2 4", 3);
  ASSERT_EQ(three.list.size(), 3u);
  EXPECT_EQ(lines[0], object_of("UMTS_AMR 2 UMTS_AMR_2 4\n", {1, 1}, &three));
  Suggestions refused = suggest("x");
  EXPECT_EQ(lines[1], object_of("x\n", {2, 1}, &refused));
}

}  // namespace
}  // namespace tfo
