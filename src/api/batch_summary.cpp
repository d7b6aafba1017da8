#include "api/batch_summary.h"

#include <algorithm>

#include "api/memory_sink.h"
#include "config/line_scanner.h"
#include "decision/decide_tfo.h"
#include "io/ordered_lanes.h"

namespace tfo {
namespace {

// What a line's text gave, as the memo of texts holds it: a distinct case,
// or a rejection message.
constexpr std::int64_t case_value(std::size_t index) {
  return static_cast<std::int64_t>(2 * index);
}
constexpr std::int64_t message_value(std::size_t index) {
  return static_cast<std::int64_t>(2 * index + 1);
}

PackedCase packed_case(const DecisionContext& c, const LineShape& shape) {
  PackedCase key;
  key.l_MACS = c.l_MACS;
  key.d_MACS = c.d_MACS;
  key.l_number = shape.l_number.value_or(0);
  key.d_number = shape.d_number.value_or(0);
  key.l_type = static_cast<std::uint8_t>(c.l_Type);
  key.d_type = static_cast<std::uint8_t>(c.d_Type);
  key.l_ACS = c.l_ACS;
  key.l_SCS = c.l_SCS;
  key.d_ACS = c.d_ACS;
  key.d_SCS = c.d_SCS;
  key.l_OM = static_cast<std::uint8_t>(c.l_OM);
  key.d_OM = static_cast<std::uint8_t>(c.d_OM);
  key.form = static_cast<std::uint8_t>(shape.form);
  key.numbered = static_cast<std::uint8_t>((shape.l_number ? 1 : 0) |
                                           (shape.d_number ? 2 : 0));
  return key;
}

std::uint64_t case_hash(const PackedCase& key) {
  const std::int64_t fields[] = {
      key.l_MACS, key.d_MACS, key.l_number, key.d_number, key.l_type,
      key.d_type, key.l_ACS,  key.l_SCS,    key.d_ACS,    key.d_SCS,
      key.l_OM,   key.d_OM,   key.form,     key.numbered};
  std::uint64_t hash = 0;
  for (std::int64_t field : fields) {
    hash = (hash ^ static_cast<std::uint64_t>(field)) * 0x9E3779B97F4A7C15u;
    hash ^= hash >> 31;
  }
  return hash * 0x9E3779B97F4A7C15u;
}

// A slot of the distinct cases: the high half of the case's hash, so that
// most probes look at no case, and its index plus one (0: a free slot).
std::uint64_t case_slot(std::uint64_t hash, std::size_t index) {
  return (hash & ~std::uint64_t{0xFFFFFFFF}) | (index + 1);
}

std::size_t home_slot(std::uint64_t hash, std::size_t size) {
  return static_cast<std::size_t>(hash >> 32) & (size - 1);
}

// Doubles the slots of the distinct cases, each case in its new place.
void grow_case_slots(BatchSummary& summary) {
  std::size_t size =
      summary.case_slots.empty() ? 1024 : 2 * summary.case_slots.size();
  summary.case_slots.assign(size, 0);
  for (std::size_t i = 0; i < summary.counts.size(); ++i) {
    std::uint64_t hash = case_hash(summary.counts[i].key);
    std::size_t at = home_slot(hash, size);
    while (summary.case_slots[at] != 0) at = (at + 1) & (size - 1);
    summary.case_slots[at] = case_slot(hash, i);
  }
}

// Adds the case of `fields`, decided as the console decides it.
std::size_t add_case(BatchSummary& summary, const DecisionContext& fields,
                     const LineShape& shape, const PackedCase& key) {
  if (!summary.discard) summary.discard = discarding_output();
  DecisionContext decided = fields;
  Verdict verdict = decide_TFO(decided, *summary.discard);
  Outcome outcome = verdict_entry(verdict).outcome;
  summary.distinct.push_back({fields, shape, verdict, outcome, 0});
  auto pair = static_cast<std::uint16_t>(
      static_cast<std::size_t>(fields.l_Type) * kCodecTypeCount +
      static_cast<std::size_t>(fields.d_Type));
  summary.counts.push_back({key, 0, pair, verdict, outcome});
  return summary.distinct.size() - 1;
}

// Asks for the memory that case_of reads for `hash`: its home slot, and
// the key of the case that slot holds, if it holds one already at hand.
void fetch_case(const BatchSummary& summary, std::uint64_t hash) {
  if (summary.case_slots.empty()) return;
  std::size_t at = home_slot(hash, summary.case_slots.size());
  __builtin_prefetch(&summary.case_slots[at]);
}

void fetch_case_key(const BatchSummary& summary, std::uint64_t hash) {
  if (summary.case_slots.empty()) return;
  std::uint64_t slot =
      summary.case_slots[home_slot(hash, summary.case_slots.size())];
  if (slot != 0 && ((slot ^ hash) >> 32) == 0) {
    __builtin_prefetch(&summary.counts[(slot & 0xFFFFFFFF) - 1]);
  }
}

// The distinct case of an accepted line, decided where it is new.
std::size_t case_of(BatchSummary& summary, const DecisionContext& fields,
                    const LineShape& shape, const PackedCase& key,
                    std::uint64_t hash) {
  if (2 * (summary.counts.size() + 1) > summary.case_slots.size()) {
    grow_case_slots(summary);
  }
  std::size_t mask = summary.case_slots.size() - 1;
  for (std::size_t at = home_slot(hash, mask + 1);; at = (at + 1) & mask) {
    std::uint64_t slot = summary.case_slots[at];
    if (slot == 0) {
      std::size_t index = add_case(summary, fields, shape, key);
      summary.case_slots[at] = case_slot(hash, index);
      return index;
    }
    if ((slot ^ hash) >> 32 != 0) continue;
    std::size_t index = (slot & 0xFFFFFFFF) - 1;
    if (summary.counts[index].key == key) return index;
  }
}

std::size_t message_of(BatchSummary& summary, std::string_view message) {
  for (std::size_t i = 0; i < summary.by_message.size(); ++i) {
    if (summary.by_message[i].message == message) return i;
  }
  summary.by_message.push_back({message, {}});
  return summary.by_message.size() - 1;
}

// A configuration line parsed as the console parses it, its case's key
// made where it is accepted.
void parse_line(PendingLine& line) {
  line.fields = {};
  line.shape = {};
  line.rejection =
      parse_configuration_line(line.whole, line.fields, &line.shape);
  if (!line.rejection.empty()) return;
  line.key = packed_case(line.fields, line.shape);
  line.key_hash = case_hash(line.key);
}

// What a parsed line gives: its message, or its case.
std::int64_t value_of(BatchSummary& summary, const PendingLine& line) {
  if (!line.rejection.empty()) {
    return message_value(message_of(summary, line.rejection));
  }
  return case_value(
      case_of(summary, line.fields, line.shape, line.key, line.key_hash));
}

void count_line(BatchSummary& summary, std::int64_t value, SummaryRef ref) {
  auto index = static_cast<std::size_t>(value / 2);
  if (value % 2 != 0) {
    add_ref(summary.rejected, ref);
    add_ref(summary.by_message[index].lines, ref);
    return;
  }
  CaseCount& count = summary.counts[index];
  if (count.lines < kFirstRefs) {
    summary.case_refs.push_back({static_cast<std::uint32_t>(index), ref});
  }
  ++count.lines;
  ++summary.cases;
  add_ref(summary.by_outcome[static_cast<std::size_t>(count.outcome)], ref);
  add_ref(summary.by_verdict[static_cast<std::size_t>(count.verdict)], ref);
  TypePairCount& pair = summary.by_type_pair[count.pair];
  ++pair.outcomes[static_cast<std::size_t>(count.outcome)];
  add_ref(pair.lines, ref);
}

// Parses the lines of a chunk that the memo did not know.
void parse_unknown(PendingLines& chunk) {
  for (std::size_t i = 0; i < chunk.count; ++i) {
    if (!chunk.lines[i].known) parse_line(chunk.lines[i]);
  }
}

// Counts the lines of a parsed chunk, in their order: first the memory of
// each new case's slot is asked for, then of the key that slot names; then
// each line's case found (and decided, where it is new), in order, so that
// cases and messages keep the order they first occur in.
void count_chunk(BatchSummary& summary, PendingLines& chunk) {
  PendingLine* lines = chunk.lines;
  const std::size_t count = chunk.count;
  for (std::size_t i = 0; i < count; ++i) {
    if (!lines[i].known && lines[i].rejection.empty())
      fetch_case(summary, lines[i].key_hash);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!lines[i].known && lines[i].rejection.empty())
      fetch_case_key(summary, lines[i].key_hash);
  }
  for (std::size_t i = 0; i < count; ++i) {
    PendingLine& line = lines[i];
    if (!line.known) line.value = value_of(summary, line);
    count_line(summary, line.value, line.ref);
  }
  chunk.holds_new_texts = true;
}

}  // namespace

// The ring of chunks and the lanes that parse them.
struct SummaryChunks {
  static constexpr std::size_t kSlots = kMostLanes + 1;
  PendingLines chunk[kSlots];
  void* slots[kSlots] = {};
  OrderedLanes lanes;
  bool running = false;  // the lanes are started for the file being read
  int asked = 0;         // the lanes asked for when they started
  // The lines of the last chunks put and how many of them the memo did
  // not know, and whether that many to parse pays for the lanes.
  std::uint32_t window_chunks = 0;
  std::uint64_t window_lines = 0;
  std::uint64_t window_parsed = 0;
  bool lanes_pay = false;
};

void EndSummaryChunks::operator()(SummaryChunks* chunks) const {
  if (chunks == nullptr) return;
  if (chunks->running) stop_ordered_lanes(chunks->lanes);
  delete chunks;
}

namespace {

// A chunk processed: its unknown lines parsed, on a lane before its turn,
// then counted in its turn, when every chunk before it is counted and none
// after it is; or, where `lane` is null, both on the reading thread.
ChunkEnd process_chunk(void* context, void* slot, std::uint64_t number,
                       Lane* lane) {
  BatchSummary& summary = *static_cast<BatchSummary*>(context);
  PendingLines& chunk = *static_cast<PendingLines*>(slot);
  parse_unknown(chunk);
#if !defined(__wasi__)
  if (lane != nullptr) {
    begin_part(lane->turn, number, 0);
    take_turn(lane->turn);
  }
#else
  (void)lane;
#endif
  (void)number;
  count_chunk(summary, chunk);
  return {};
}

// Offers the memo of texts the new texts of a chunk counted: the memo is
// the reading thread's alone, and a chunk's slot is its again only once
// the chunk has passed its turn.
void offer_texts(BatchSummary& summary, PendingLines& chunk) {
  if (!chunk.holds_new_texts) return;
  chunk.holds_new_texts = false;
  if (!chunk.asks_memo) return;
  for (std::size_t i = 0; i < chunk.count; ++i) {
    const PendingLine& line = chunk.lines[i];
    if (!line.known)
      remember_value(summary.texts, line.whole, line.hash, line.value);
  }
}

// Every chunk put is counted, the lanes ended, and the new texts offered
// to the memo: the summary is the reading thread's again.
void settle_chunks(BatchSummary& summary) {
  if (!summary.chunks || !summary.chunks->running) return;
  SummaryChunks& chunks = *summary.chunks;
  stop_ordered_lanes(chunks.lanes);
  chunks.running = false;
  for (PendingLines& chunk : chunks.chunk) offer_texts(summary, chunk);
}

// The lanes a chunk is counted on now: those wanted where the lines to
// parse pay for them (or from the start where the caller says so), else
// none, the chunks counted on the reading thread as they are put.
int lanes_now(const BatchSummary& summary, const SummaryChunks& chunks) {
  if (!summary.lanes_from_start && !chunks.lanes_pay) return 0;
  return std::clamp(summary.lanes_wanted, 0, kMostLanes);
}

// The ring, the lanes started for the file being read as lanes_now says,
// or started anew where it says otherwise now; a refused lane leaves its
// chunks to the others, and with none every chunk is counted on the
// reading thread.
SummaryChunks& chunks_of(BatchSummary& summary) {
  if (!summary.chunks) {
    summary.chunks.reset(new SummaryChunks);
    SummaryChunks& chunks = *summary.chunks;
    for (std::size_t i = 0; i < SummaryChunks::kSlots; ++i)
      chunks.slots[i] = &chunks.chunk[i];
    chunks.lanes.process = process_chunk;
    chunks.lanes.slots = chunks.slots;
    chunks.lanes.slot_count = SummaryChunks::kSlots;
  }
  SummaryChunks& chunks = *summary.chunks;
  int wanted = lanes_now(summary, chunks);
  if (chunks.running && chunks.asked != wanted) settle_chunks(summary);
  if (!chunks.running) {
    // The summary may have moved since its last file.
    chunks.lanes.context = &summary;
    // Nothing is written on the lanes: their output takes no room.
    start_ordered_lanes(chunks.lanes, wanted, LaneShape{}, OutputSink{});
    chunks.asked = wanted;
    chunks.running = true;
  }
  return chunks;
}

// The chunks over which the share of lines to parse is weighed, and the
// shares at which the lanes start (a third) and end (an eighth): a
// chunk of lines the memo knows is only counted, and handing it to a lane
// costs more than counting it.
constexpr std::uint32_t kWindowChunks = 16;

void weigh_chunk(SummaryChunks& chunks, std::size_t lines, std::size_t parsed) {
  chunks.window_lines += lines;
  chunks.window_parsed += parsed;
  if (++chunks.window_chunks < kWindowChunks) return;
  if (3 * chunks.window_parsed > chunks.window_lines) {
    chunks.lanes_pay = true;
  } else if (8 * chunks.window_parsed < chunks.window_lines) {
    chunks.lanes_pay = false;
  }
  chunks.window_chunks = 0;
  chunks.window_lines = 0;
  chunks.window_parsed = 0;
}

// How many chunks the memo is left alone for.
constexpr std::uint32_t kMemoRest = 64;

// Looks the texts of the chunk being read up in the memo, where it is
// asked, and puts the chunk into the ring.
void put_pending(BatchSummary& summary) {
  PendingLines* chunk = summary.pending;
  if (chunk == nullptr) return;
  summary.pending = nullptr;
  PendingLine* lines = chunk->lines;
  const std::size_t count = chunk->count;
  chunk->asks_memo = summary.memo_rest == 0;
  if (!chunk->asks_memo) --summary.memo_rest;
  if (chunk->asks_memo) {
    for (std::size_t i = 0; i < count; ++i) {
      lines[i].hash = text_hash(lines[i].whole);
      fetch_home_slot(summary.texts, lines[i].hash);
    }
  }
  std::size_t found = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::int64_t> known;
    if (chunk->asks_memo) {
      known = remembered_value(summary.texts, lines[i].whole, lines[i].hash);
    }
    lines[i].known = known.has_value();
    if (known) {
      ++found;
      lines[i].value = *known;
    }
  }
  // A full memo that answers fewer than half of a chunk costs more than
  // the parsing it saves: it is left alone for a while, then asked again.
  if (chunk->asks_memo && 2 * found < count && memo_is_full(summary.texts)) {
    summary.memo_rest = kMemoRest;
  }
  SummaryChunks& chunks = *summary.chunks;
  weigh_chunk(chunks, count, count - found);
  put_chunk(chunks.lanes);
  // Counted already where no lane runs.
  if (chunks.lanes.count == 0) offer_texts(summary, *chunk);
}

// Every chunk of the file counted: the summary is the reading thread's.
void count_pending(BatchSummary& summary) {
  put_pending(summary);
  settle_chunks(summary);
}

// Adds a case line to the chunk being read; a full chunk is put into the
// ring first. A chunk for a lane copies every piece, as the bytes fed go on
// before it is counted; one counted on the reading thread, at the latest
// when the feed ends, copies only a piece that lies in the cutter, as the
// cutter's next piece takes its place.
void add_pending(BatchSummary& summary, std::string_view whole,
                 SummaryRef ref) {
  if (summary.pending != nullptr &&
      summary.pending->count == PendingLines::kLines) {
    put_pending(summary);
  }
  if (summary.pending == nullptr) {
    SummaryChunks& chunks = chunks_of(summary);
    auto* chunk = static_cast<PendingLines*>(next_slot(chunks.lanes));
    offer_texts(summary, *chunk);
    chunk->count = 0;
    chunk->copied = 0;
    chunk->copies_all = chunks.lanes.count > 0;
    summary.pending = chunk;
  }
  PendingLines& pending = *summary.pending;
  const char* carry = summary.cutter.carry;
  if (pending.copies_all ||
      (whole.data() >= carry && whole.data() < carry + kMaxPieceSize)) {
    char* copy = pending.copies + pending.copied;
    std::copy(whole.begin(), whole.end(), copy);
    pending.copied += whole.size();
    whole = {copy, whole.size()};
  }
  PendingLine& line = pending.lines[pending.count++];
  line.whole = whole;
  line.ref = ref;
}

// One piece as the dialogue takes it; false once it has ended the dialogue.
bool take_piece(void* context, std::string_view whole) {
  BatchSummary& summary = *static_cast<BatchSummary*>(context);
  SummaryFile& file = summary.files.back();
  SummaryRef ref{static_cast<std::uint32_t>(summary.files.size() - 1),
                 summary.piece, summary.line};
  if (whole.ends_with('\n')) {
    ++summary.line;
    summary.piece = 1;
  } else {
    ++summary.piece;
  }
  ++summary.lines;
  ++file.lines;
  std::string_view text = whole;
  if (text.ends_with('\n')) text.remove_suffix(1);
  switch (line_command(text)) {
    case 'e':
      ++summary.exits;
      file.ended = ref;
      summary.after_exit = true;
      return false;
    case ';':
      ++summary.comments;
      return true;
    case 'h':
      ++summary.help;
      return true;
    default:
      add_pending(summary, whole, ref);
      return true;
  }
}

// Bytes after the `e`: counted, not read.
void count_unread(BatchSummary& summary, std::string_view bytes) {
  if (bytes.empty()) return;
  SummaryFile& file = summary.files.back();
  file.unread_bytes += bytes.size();
  file.unread_lines +=
      static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  summary.unread_open = bytes.back() != '\n';
}

}  // namespace

void add_ref(RefList& list, SummaryRef ref) {
  ++list.count;
  if (list.first.size() < kFirstRefs) list.first.push_back(ref);
}

void summary_start_file(BatchSummary& summary, std::string_view name) {
  if (summary.reading) summary_end_file(summary);
  summary.files.push_back({std::string(name), 0, std::nullopt, 0, 0, true});
  summary.cutter.size = 0;
  summary.reading = true;
  summary.after_exit = false;
  summary.unread_open = false;
  summary.line = 1;
  summary.piece = 1;
}

void summary_feed(BatchSummary& summary, std::string_view bytes) {
  if (!summary.reading) summary_start_file(summary, "-");
  if (summary.after_exit) {
    count_unread(summary, bytes);
    return;
  }
  std::size_t taken =
      cut_pieces(summary.cutter, bytes, PieceHandler{take_piece, &summary});
  // The pieces of a chunk for the reading thread lie in `bytes`.
  if (summary.pending != nullptr && !summary.pending->copies_all)
    put_pending(summary);
  if (summary.after_exit) count_unread(summary, bytes.substr(taken));
}

void summary_end_file(BatchSummary& summary) {
  if (!summary.reading) return;
  if (!summary.after_exit) {
    cut_last_piece(summary.cutter, PieceHandler{take_piece, &summary});
  }
  count_pending(summary);
  if (summary.unread_open) ++summary.files.back().unread_lines;
  summary.reading = false;
  summary.unread_open = false;
}

std::size_t summary_stop_at_exit(BatchSummary& summary) {
  SummaryFile& file = summary.files.back();
  auto rest = static_cast<std::size_t>(file.unread_bytes);
  file.unread_lines = 0;
  file.unread_bytes = 0;
  file.unread_counted = false;
  summary.reading = false;
  summary.unread_open = false;
  return rest;
}

void summary_finish(BatchSummary& summary) {
  if (summary.reading) summary_end_file(summary);
  for (std::size_t i = 0; i < summary.distinct.size(); ++i) {
    summary.distinct[i].lines = summary.counts[i].lines;
  }
  find_summary_changes(summary);
}

}  // namespace tfo
