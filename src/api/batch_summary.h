#ifndef TFO_API_BATCH_SUMMARY_H
#define TFO_API_BATCH_SUMMARY_H

// A file of cases at a glance: its lines read as the console reads them,
// and counted by outcome, verdict, codec-type pair, rejection message and
// command, with where the dialogue ended and what it left unread. The
// bytes are fed in parts cut anywhere (the command line feeds its blocks,
// the page its parts), one file after another, each a dialogue of its own.
//
//   BatchSummary summary;
//   summary_start_file(summary, "cases.txt");
//   summary_feed(summary, bytes);   // as often as there are parts
//   summary_end_file(summary);
//   summary_finish(summary);
//   std::string json = summary_json(summary);

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/line_memo.h"
#include "api/piece_cutter.h"
#include "config/codec_type.h"
#include "config/decision_context.h"
#include "config/line_parser.h"
#include "decision/verdict.h"
#include "io/output.h"
#include "tfo/tfo.h"

namespace tfo {

// Where a piece stood: its file (an index into the summary's files), its
// line number in that file and its piece of the line, from 1.
struct SummaryRef {
  std::uint32_t file = 0;
  std::uint32_t piece = 1;
  std::uint64_t line = 1;
};

// How many lines a list holds, and where the first of them stood.
inline constexpr std::size_t kFirstRefs = 100;
struct RefList {
  std::uint64_t count = 0;
  std::vector<SummaryRef> first;  // the first kFirstRefs, in input order
};

void add_ref(RefList& list, SummaryRef ref);

struct SummaryFile {
  std::string name;                 // "-" for standard input
  std::uint64_t lines = 0;          // pieces read as lines
  std::optional<SummaryRef> ended;  // where `e` ended the dialogue
  // What followed the `e`: the lines it begins (the rest of the `e` line
  // among them, where the console read it in pieces) and their bytes.
  std::uint64_t unread_lines = 0;
  std::uint64_t unread_bytes = 0;
};

// A distinct case of the batch: both sides as the console took them (the
// ten configuration fields and how each side was given), its verdict, and
// its lines.
struct SummaryCase {
  DecisionContext fields;  // the configuration as parsed, nothing derived
  LineShape shape;
  Verdict verdict = Verdict::not_possible;
  Outcome outcome = Outcome::not_possible;
  std::uint64_t lines = 0;
  std::vector<SummaryRef> first;  // its first kFirstRefs lines
};

struct TypePairCount {
  std::array<std::uint64_t, 4> outcomes{};  // case lines, in Outcome's order
  RefList lines;
};

struct MessageCount {
  std::string_view message;  // as the parser returns it, BELs included
  RefList lines;
};

struct BatchSummary {
  std::vector<SummaryFile> files;
  std::uint64_t lines = 0;  // pieces read as lines, all files
  std::uint64_t cases = 0;  // accepted case lines
  std::array<RefList, 4> by_outcome;
  std::array<RefList, kVerdictCount> by_verdict;
  std::array<TypePairCount, kCodecTypeCount * kCodecTypeCount> by_type_pair;
  RefList rejected;
  std::vector<MessageCount> by_message;  // in order of first occurrence
  std::uint64_t comments = 0;
  std::uint64_t help = 0;
  std::uint64_t exits = 0;
  std::vector<SummaryCase> distinct;  // in order of first occurrence

  // What reading needs: the file being read, where it stands, and the
  // memos of texts and of cases.
  PieceCutter cutter;
  bool reading = false;      // a file has been started and not ended
  bool after_exit = false;   // its dialogue has ended
  bool unread_open = false;  // the last unread byte was no line feed
  std::uint64_t line = 1;
  std::uint32_t piece = 1;
  LineMemo texts;  // value: a distinct case, or ~message for a rejection
  // The distinct cases by hash: the hash's high half and the index + 1
  // into `distinct`, or 0.
  std::vector<std::uint64_t> case_slots;
  std::unique_ptr<Output> discard;  // takes the verdicts decided
};

void summary_start_file(BatchSummary& summary, std::string_view name);
void summary_feed(BatchSummary& summary, std::string_view bytes);
// The last line, without its line feed, and where the file ended.
void summary_end_file(BatchSummary& summary);
// The changes that help most, over all files.
void summary_finish(BatchSummary& summary);

// The summary as one JSON object, without a line end.
std::string summary_json(const BatchSummary& summary);
// The summary as a report for a terminal, its line ends included.
std::string summary_text(const BatchSummary& summary);

}  // namespace tfo

#endif
