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

#include "api/helpful_changes.h"
#include "api/line_memo.h"
#include "api/piece_cutter.h"
#include "config/codec_type.h"
#include "config/decision_context.h"
#include "config/line_parser.h"
#include "decision/verdict.h"
#include "io/input.h"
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
  // False where the reader stopped after the `e` before the end (a stream
  // that stays open or goes on, a terminal, or standard input that a later
  // "-" reads on): the two counts above are then 0, as not all was counted.
  bool unread_counted = true;
};

// A distinct case of the batch: both sides as the console took them (the
// ten configuration fields and how each side was given), its verdict, and
// its lines.
struct SummaryCase {
  DecisionContext fields;  // the configuration as parsed, nothing derived
  LineShape shape;
  Verdict verdict = Verdict::not_possible;
  Outcome outcome = Outcome::not_possible;
  std::uint64_t lines = 0;  // summary_finish counts them in
};

// What decides a case, packed so that many lie in a cache line: the ten
// configuration fields, the line's form and the number of each side given
// by one.
struct PackedCase {
  std::int32_t l_MACS = 0, d_MACS = 0;
  std::int32_t l_number = 0, d_number = 0;  // 0 where the side is explicit
  std::uint8_t l_type = 0, d_type = 0;
  std::uint8_t l_ACS = 0, l_SCS = 0, d_ACS = 0, d_SCS = 0;
  std::uint8_t l_OM = 0, d_OM = 0;
  std::uint8_t form = 0;
  std::uint8_t numbered = 0;  // bit 0: local by number, bit 1: distant
  bool operator==(const PackedCase&) const = default;
};

// A distinct case as each of its lines looks it up: its key, what each line
// adds to the counts, and how many there were so far; one look-up reads
// one cache line.
struct CaseCount {
  PackedCase key;
  std::uint64_t lines = 0;
  std::uint16_t pair = 0;  // index into by_type_pair
  Verdict verdict = Verdict::not_possible;
  Outcome outcome = Outcome::not_possible;
};

// A line of a distinct case among its first kFirstRefs: these lines, in
// input order, hold the first lines of any set of cases.
struct CaseRef {
  std::uint32_t index = 0;  // into `distinct`
  SummaryRef ref;
};

// The case lines read and not yet counted, a chunk of them (each piece
// copied where the bytes fed go on before it is counted); the texts the memo
// knows looked up on the reading thread, the others parsed where the chunk is
// processed (a lane, or the reading thread), and all of them counted in the
// chunk's turn, in input order.
struct PendingLine {
  std::string_view whole;  // the piece, its line feed included
  SummaryRef ref;
  std::uint64_t hash = 0;   // of the text
  std::int64_t value = -1;  // what the text gave, once known
  bool known = false;       // remembered: `value` came from the memo
  // A text not remembered, as parsed: its rejection, or its case.
  std::string_view rejection;
  DecisionContext fields;
  LineShape shape;
  PackedCase key;
  std::uint64_t key_hash = 0;
};
struct PendingLines {
  static constexpr std::size_t kLines = 256;
  std::size_t count = 0;
  bool asks_memo = false;        // its texts were looked up in the memo
  bool holds_new_texts = false;  // counted, its new texts not yet offered
  bool copies_all = false;       // for a lane: every piece copied
  PendingLine lines[kLines];
  std::size_t copied = 0;
  char copies[kLines * kMaxPieceSize];
};

// The chunks of case lines, a ring of one being read and one for each lane,
// and the ordered lanes that count them.
struct SummaryChunks;
struct EndSummaryChunks {
  void operator()(SummaryChunks* chunks) const;
};

// The pairs of codec types: local type times kCodecTypeCount plus distant.
inline constexpr std::size_t kTypePairCount =
    static_cast<std::size_t>(kCodecTypeCount) * kCodecTypeCount;

struct TypePairCount {
  std::array<std::uint64_t, 4> outcomes{};  // case lines, in Outcome's order
  RefList lines;
};

struct MessageCount {
  std::string_view message;  // as the parser returns it, BELs included
  RefList lines;
};

// A change that helps most, with the case lines it makes better and worse.
struct SummaryChange {
  HelpfulChange change;
  RefList better;
  RefList worse;
};

struct BatchSummary {
  std::vector<SummaryFile> files;
  std::uint64_t lines = 0;  // pieces read as lines, all files
  std::uint64_t cases = 0;  // accepted case lines
  std::array<RefList, 4> by_outcome;
  std::array<RefList, kVerdictCount> by_verdict;
  std::array<TypePairCount, kTypePairCount> by_type_pair;
  RefList rejected;
  std::vector<MessageCount> by_message;  // in order of first occurrence
  std::uint64_t comments = 0;
  std::uint64_t help = 0;
  std::uint64_t exits = 0;
  std::vector<SummaryCase> distinct;  // in order of first occurrence
  // The changes that help most, once summary_finish has found them, and
  // whether (and how, in words) their search was bounded.
  std::vector<SummaryChange> changes;
  bool changes_bounded = false;
  std::string changes_bound;

  // What reading needs: the file being read, where it stands, and the
  // memos of texts and of cases.
  PieceCutter cutter;
  bool reading = false;      // a file has been started and not ended
  bool after_exit = false;   // its dialogue has ended
  bool unread_open = false;  // the last unread byte was no line feed
  std::uint64_t line = 1;
  std::uint32_t piece = 1;
  LineMemo texts;  // value: 2 × a distinct case, 2 × a message + 1
  // The distinct cases by hash: the hash's high half and the index + 1
  // into `distinct`, or 0.
  std::vector<std::uint64_t> case_slots;
  std::vector<CaseCount> counts;   // of each distinct case
  std::vector<CaseRef> case_refs;  // in input order
  // The lanes that parse beside the reading thread, at most kMostLanes
  // (0: the chunks are counted on the reading thread as they are cut).
  // While a file is being read the lanes hold the summary's address: it
  // is moved only between files.
  int lanes_wanted = 0;
  // The lanes run from a file's first chunk, not only once the share of
  // lines the memo of texts does not know pays for them.
  bool lanes_from_start = false;
  std::unique_ptr<SummaryChunks, EndSummaryChunks> chunks;
  PendingLines* pending = nullptr;  // the chunk being read, if any
  // Chunks left to count without asking the memo of texts: a file of
  // texts each spelt anew finds few of them there, once it is full.
  std::uint32_t memo_rest = 0;
  std::unique_ptr<Output> discard;  // takes the verdicts decided
};

void summary_start_file(BatchSummary& summary, std::string_view name);
void summary_feed(BatchSummary& summary, std::string_view bytes);
// The last line, without its line feed, and where the file ended.
void summary_end_file(BatchSummary& summary);
// Ends the file whose `e` has ended the dialogue, its rest read no further
// and not counted, and returns how many bytes after the `e` it had been
// fed: called right after the part of the `e`, those of that part, which
// the caller may keep for a later reader.
std::size_t summary_stop_at_exit(BatchSummary& summary);
// The changes that help most, over all files.
void summary_finish(BatchSummary& summary);

// The changes that help most over the distinct cases (summary_finish).
void find_summary_changes(BatchSummary& summary);

// The summary as one JSON object, without a line end.
std::string summary_json(const BatchSummary& summary);
// The summary as a report for a terminal, its line ends included.
std::string summary_text(const BatchSummary& summary);

}  // namespace tfo

#endif
