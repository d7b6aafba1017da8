// The summary of a small batch: what it counts, held to what the dialogue
// reads, and the same summary whatever parts the bytes are fed in.

#include "api/batch_summary.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "io/thread_plan.h"

namespace tfo {
namespace {

BatchSummary summary_of(const std::vector<std::string>& parts,
                        std::string_view name = "cases.txt", int lanes = 0) {
  BatchSummary summary;
  summary.lanes_wanted = lanes;
  summary.lanes_from_start = true;
  summary_start_file(summary, name);
  for (const std::string& part : parts) summary_feed(summary, part);
  summary_end_file(summary);
  summary_finish(summary);
  return summary;
}

std::vector<std::uint64_t> lines_of(const RefList& list) {
  std::vector<std::uint64_t> lines;
  for (const SummaryRef& ref : list.first) lines.push_back(ref.line);
  return lines;
}

// Accepted lines of two outcomes (one case three times, spelt two ways,
// once ended by CR LF), two rejections of one message and one of another, a
// comment, h, a line of 300 characters (two pieces, the second a rejection) and
// the exit command, after which two lines are left.
const std::string kBatch =
    "FR_AMR 12 HR_AMR 10\n"       // 1 immediate
    "; a comment\n"               // 2
    "FR_AMR\t12   HR_AMR 10\r\n"  // 3 the same case
    "UMTS_AMR 1 FR_AMR 1\n"       // 4 not possible
    "XX_AMR 1 FR_AMR 1\n"         // 5 unknown local type
    "h\n"                         // 6
    "FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n\n"  // 7
                                                                   // immediate
    "XX_AMR 2 FR_AMR 1\n"  // 8 unknown local type
    "FR_AMR 12 HR_AMR 10" +
    std::string(281, ' ') +
    "junk\n"                 // 9, 2 pieces
    "FR_AMR 12 YY_AMR 1\n"   // 10 unknown distant type
    "  e and more\n"         // 11 the end
    "FR_AMR 12 HR_AMR 10\n"  // not read
    "no line end";           // not read

TEST(BatchSummary, CountsWhatTheDialogueReads) {
  BatchSummary summary = summary_of({kBatch});
  ASSERT_EQ(summary.files.size(), 1u);
  const SummaryFile& file = summary.files[0];
  EXPECT_EQ(file.name, "cases.txt");
  EXPECT_EQ(file.lines, 12u);  // line 9 is two pieces
  EXPECT_EQ(summary.lines, 12u);
  ASSERT_TRUE(file.ended.has_value());
  EXPECT_EQ(file.ended->line, 11u);
  EXPECT_EQ(file.unread_lines, 2u);
  EXPECT_EQ(file.unread_bytes, 20u + 11u);

  EXPECT_EQ(summary.cases, 5u);
  EXPECT_EQ(lines_of(summary.by_outcome[0]),
            (std::vector<std::uint64_t>{1, 3, 7, 9}));
  EXPECT_EQ(lines_of(summary.by_outcome[3]), std::vector<std::uint64_t>{4});
  EXPECT_EQ(summary.by_outcome[0].count + summary.by_outcome[1].count +
                summary.by_outcome[2].count + summary.by_outcome[3].count,
            summary.cases);
  // The first piece of line 9 is a case; its second, a rejection.
  EXPECT_EQ(summary.by_outcome[0].first[3].piece, 1u);
  EXPECT_EQ(
      summary.by_verdict[static_cast<std::size_t>(Verdict::fr_hr_matching)]
          .count,
      4u);
  const TypePairCount& fr_hr =
      summary.by_type_pair[FR_AMR * kCodecTypeCount + HR_AMR];
  EXPECT_EQ(fr_hr.lines.count, 4u);
  EXPECT_EQ(fr_hr.outcomes[0], 4u);

  EXPECT_EQ(summary.rejected.count, 4u);
  ASSERT_EQ(summary.by_message.size(), 3u);
  EXPECT_EQ(summary.by_message[0].message,
            "\a\aERROR: unknown local Codec Type\n");
  EXPECT_EQ(lines_of(summary.by_message[0].lines),
            (std::vector<std::uint64_t>{5, 8}));
  const SummaryRef& second_piece = summary.by_message[1].lines.first[0];
  EXPECT_EQ(second_piece.line, 9u);
  EXPECT_EQ(second_piece.piece, 2u);

  EXPECT_EQ(summary.comments, 1u);
  EXPECT_EQ(summary.help, 1u);
  EXPECT_EQ(summary.exits, 1u);
  // Distinct cases: the two spellings of line 1 and line 9's first piece
  // are one case, decided once.
  ASSERT_EQ(summary.distinct.size(), 3u);
  EXPECT_EQ(summary.distinct[0].lines, 3u);
}

TEST(BatchSummary, TheSameSummaryFedInAnyParts) {
  const std::string whole = summary_json(summary_of({kBatch}));
  for (int lanes = 0; lanes <= kMostLanes; ++lanes) {
    SCOPED_TRACE(::testing::Message() << lanes << " lanes");
    for (std::size_t cut = 0; cut <= kBatch.size(); ++cut) {
      EXPECT_EQ(
          summary_json(summary_of({kBatch.substr(0, cut), kBatch.substr(cut)},
                                  "cases.txt", lanes)),
          whole)
          << "cut at " << cut;
    }
    std::vector<std::string> bytes;
    for (char c : kBatch) bytes.emplace_back(1, c);
    EXPECT_EQ(summary_json(summary_of(bytes, "cases.txt", lanes)), whole);
  }
}

// Many chunks of lines: texts that repeat near and far, each case spelt
// several ways, rejections among them, lines of two pieces, and an exit
// command in the second file, and a stretch of a few texts in the first. The
// lanes parse them out of order, yet the
// summary counted on them is the one counted on the reading thread, its
// cases, messages and first lines in the order they first occur.
TEST(BatchSummary, TheSameSummaryOnLanesAsOnTheReadingThread) {
  const char* const configs[] = {
      "FR_AMR 12 HR_AMR 10",
      "UMTS_AMR 1 FR_AMR 1",
      "HR_AMR 3 UMTS_AMR_2 5",
      "FR_AMR 7 FR_AMR 7",
      "XX_AMR 1 FR_AMR 1",
      "FR_AMR 12 YY_AMR 1",
      "FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n",
      "UMTS_AMR_2 2 nonsense"};
  // Three modes of eight, from `n`, and a side of them: the modes all
  // supported, at most `macs` of them active (two is too few: rejected).
  auto side = [](std::size_t n, std::size_t macs, bool om) {
    std::size_t bits = 1u << (n % 8) | 1u << (n / 8 % 8) | 1u << (n / 64 % 8);
    std::string set;
    for (int bit = 7; bit >= 0; --bit) set += (bits >> bit & 1) ? 'x' : '-';
    return "FR_AMR " + set + " xxxxxxxx " + std::to_string(macs) +
           (om ? " y" : " n");
  };
  std::string first;
  std::string second;
  for (std::size_t i = 0; i < 30000; ++i) {
    // Every third line a case that few lines repeat, the others from a few
    // of both kinds.
    std::string line =
        i % 3 == 0 ? side(i / 3 % 512, 2 + i % 7, i % 2 == 0) + " " +
                         side(i / 5 % 512 + 3, 3 + i / 11 % 6, i % 4 < 2)
                   : configs[(i * 7 + i / 500) % std::size(configs)];
    // Spelt anew for most lines, the same again for some.
    std::size_t spelling = i % 5 == 0 ? i / 1000 : i;
    std::size_t at = line.find(' ');
    line.insert(at, std::string(spelling % 23, ' '));
    line.insert(line.size(), std::string(spelling / 23 % 17, '\t'));
    if (i % 997 == 0) line += std::string(260, ' ') + "tail";
    line += i % 11 == 0 ? "\r\n" : "\n";
    if (i % 401 == 0) line += "; a comment\nh\n";
    // A stretch of a few texts, nothing new to parse: the lanes that
    // start where lines to parse pay for them end there, and start again.
    if (i >= 10000 && i < 19000) line = configs[i % 3] + std::string("\n");
    (i < 20000 ? first : second) += line;
    if (i == 27000) second += "e\n";
  }
  auto summary_on = [&](int lanes, bool from_start) {
    BatchSummary summary;
    summary.lanes_wanted = lanes;
    summary.lanes_from_start = from_start;
    summary_start_file(summary, "first.txt");
    // Fed in parts of a block's size, as the command line feeds them.
    for (std::size_t at = 0; at < first.size(); at += 65536)
      summary_feed(summary, std::string_view(first).substr(at, 65536));
    summary_start_file(summary, "second.txt");
    summary_feed(summary, second);
    summary_finish(summary);
    return summary;
  };
  BatchSummary plain = summary_on(0, true);
  ASSERT_GT(plain.distinct.size(), 500u);
  ASSERT_GT(plain.by_message.size(), 2u);
  EXPECT_EQ(plain.cases + plain.rejected.count + plain.comments + plain.help +
                plain.exits,
            plain.lines);
  const std::string json = summary_json(plain);
  const std::string text = summary_text(plain);
  // From the first chunk, and where the lines to parse pay for them: the
  // file's first part and its texts spelt anew.
  for (int lanes = 1; lanes <= kMostLanes; ++lanes) {
    for (bool from_start : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << lanes << " lanes"
                   << (from_start ? " from the start" : ""));
      BatchSummary on_lanes = summary_on(lanes, from_start);
      EXPECT_EQ(summary_json(on_lanes), json);
      EXPECT_EQ(summary_text(on_lanes), text);
      ASSERT_EQ(on_lanes.case_refs.size(), plain.case_refs.size());
      for (std::size_t i = 0; i < plain.case_refs.size(); ++i) {
        EXPECT_EQ(on_lanes.case_refs[i].index, plain.case_refs[i].index);
        EXPECT_EQ(on_lanes.case_refs[i].ref.line, plain.case_refs[i].ref.line);
      }
    }
  }
}

TEST(BatchSummary, EachFileADialogueOfItsOwn) {
  BatchSummary summary;
  summary_start_file(summary, "first.txt");
  summary_feed(summary, "e\nFR_AMR 12 HR_AMR 10\n");
  summary_end_file(summary);
  summary_start_file(summary, "-");
  summary_feed(summary, "; x\nFR_AMR 12 HR_AMR 10");  // no line end
  summary_end_file(summary);
  summary_finish(summary);
  ASSERT_EQ(summary.files.size(), 2u);
  EXPECT_EQ(summary.files[0].unread_lines, 1u);
  EXPECT_EQ(summary.files[1].lines, 2u);
  EXPECT_FALSE(summary.files[1].ended.has_value());
  EXPECT_EQ(summary.cases, 1u);
  const SummaryRef& ref = summary.by_outcome[0].first.at(0);
  EXPECT_EQ(ref.file, 1u);
  EXPECT_EQ(ref.line, 2u);
}

// A reader that stops at the `e` (a pipe, which may never end) is told how
// many bytes of the part came after it, and the file counts none of them.
TEST(BatchSummary, StoppedAtTheExitTheRestIsLeftUncounted) {
  struct Row {
    const char* name;
    std::vector<std::string> parts;  // the last holds the `e`
    std::size_t rest;
    std::uint64_t lines;
  };
  const Row rows[] = {
      {"the e and its rest in one part", {"GSM_FR 1 GSM_HR 1\ne\nx\nyz"}, 4, 2},
      {"the e's line begun in the part before",
       {"GSM_FR 1 GSM_HR 1\n e", "\nx\n"},
       2,
       2},
      {"nothing after the e", {"h\n", "e\n"}, 0, 2},
      {"the e in a later piece of a line",
       {"GSM_FR 1 GSM_HR 1" + std::string(237, ' ') + " e\nx\n"},
       2,
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BatchSummary summary;
    summary_start_file(summary, "-");
    for (const std::string& part : row.parts) summary_feed(summary, part);
    ASSERT_TRUE(summary.after_exit);
    EXPECT_EQ(summary_stop_at_exit(summary), row.rest);
    summary_finish(summary);
    const SummaryFile& file = summary.files.at(0);
    EXPECT_EQ(file.lines, row.lines);
    EXPECT_FALSE(file.unread_counted);
    EXPECT_EQ(file.unread_lines, 0u);
    EXPECT_EQ(file.unread_bytes, 0u);
    EXPECT_NE(summary_json(summary).find("\"unread_lines\":null,"
                                         "\"unread_bytes\":null}"),
              std::string::npos);
    EXPECT_NE(summary_text(summary).find(
                  " ended the dialogue; what followed it was not read\n"),
              std::string::npos);
  }
}

TEST(BatchSummary, ListsHoldTheFirstHundredAndCountTheRest) {
  std::string lines;
  for (int i = 0; i < 150; ++i) lines += "UMTS_AMR 1 FR_AMR 1\n";
  BatchSummary summary = summary_of({lines});
  const RefList& list = summary.by_outcome[3];
  EXPECT_EQ(list.count, 150u);
  ASSERT_EQ(list.first.size(), kFirstRefs);
  EXPECT_EQ(list.first.back().line, 100u);
  EXPECT_NE(summary_json(summary).find("\"count\":150,\"first\":[{\"file\":0,"
                                       "\"line\":1,\"piece\":1}"),
            std::string::npos);
  EXPECT_NE(summary_json(summary).find("\"more\":50"), std::string::npos);
}

TEST(BatchSummary, MoreDistinctTextsThanTheMemoHolds) {
  // 200,000 texts of two cases, each spelt with its own blanks, more than
  // the memo of texts admits; then the first 1,000 of them again, which it
  // holds. Every line is counted as its own parse would count it.
  auto blanks = [](std::size_t count) { return std::string(count, ' '); };
  std::string batch;
  std::string again;
  std::uint64_t immediate = 0;
  for (std::size_t i = 0; i < 200000; ++i) {
    std::string spacing[] = {blanks(1 + i % 60), blanks(1 + i / 60 % 60),
                             blanks(1 + i / 3600 % 60)};
    bool fr_hr = i % 3 != 0;
    std::string line = fr_hr ? "FR_AMR" + spacing[0] + "12" + spacing[1] +
                                   "HR_AMR" + spacing[2] + "10\n"
                             : "UMTS_AMR" + spacing[0] + "1" + spacing[1] +
                                   "FR_AMR" + spacing[2] + "1\n";
    batch += line;
    if (i < 1000) again += line;
    if (fr_hr) immediate += i < 1000 ? 2 : 1;
  }
  for (int lanes : {0, kMostLanes}) {
    SCOPED_TRACE(::testing::Message() << lanes << " lanes");
    BatchSummary summary = summary_of({batch, again}, "cases.txt", lanes);
    EXPECT_TRUE(memo_is_full(summary.texts));
    EXPECT_EQ(summary.cases, 201000u);
    EXPECT_EQ(summary.by_outcome[0].count, immediate);
    EXPECT_EQ(summary.by_outcome[3].count, 201000u - immediate);
    ASSERT_EQ(summary.distinct.size(), 2u);
    EXPECT_EQ(summary.distinct[0].lines + summary.distinct[1].lines, 201000u);
    EXPECT_EQ(summary.by_outcome[3].first[1].line, 4u);
  }
}

}  // namespace
}  // namespace tfo
