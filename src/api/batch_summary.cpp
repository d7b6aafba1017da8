#include "api/batch_summary.h"

#include <algorithm>

#include "api/memory_sink.h"
#include "config/line_scanner.h"
#include "decision/decide_tfo.h"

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

// Whether two accepted lines give the same case: the same ten configuration
// fields, each side given the same way.
bool same_case(const DecisionContext& a, const LineShape& a_shape,
               const DecisionContext& b, const LineShape& b_shape) {
  return a.l_Type == b.l_Type && a.l_ACS == b.l_ACS && a.l_SCS == b.l_SCS &&
         a.l_MACS == b.l_MACS && a.l_OM == b.l_OM && a.d_Type == b.d_Type &&
         a.d_ACS == b.d_ACS && a.d_SCS == b.d_SCS && a.d_MACS == b.d_MACS &&
         a.d_OM == b.d_OM && a_shape.form == b_shape.form &&
         a_shape.l_number == b_shape.l_number &&
         a_shape.d_number == b_shape.d_number;
}

std::uint64_t case_hash(const DecisionContext& c, const LineShape& shape) {
  const std::int64_t fields[] = {c.l_Type,
                                 c.l_ACS,
                                 c.l_SCS,
                                 c.l_MACS,
                                 c.l_OM,
                                 c.d_Type,
                                 c.d_ACS,
                                 c.d_SCS,
                                 c.d_MACS,
                                 c.d_OM,
                                 static_cast<std::int64_t>(shape.form),
                                 shape.l_number.value_or(-1000),
                                 shape.d_number.value_or(-1000)};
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
  for (std::size_t i = 0; i < summary.distinct.size(); ++i) {
    const SummaryCase& known = summary.distinct[i];
    std::uint64_t hash = case_hash(known.fields, known.shape);
    std::size_t at = home_slot(hash, size);
    while (summary.case_slots[at] != 0) at = (at + 1) & (size - 1);
    summary.case_slots[at] = case_slot(hash, i);
  }
}

// The distinct case of an accepted line, decided where it is new.
std::size_t case_of(BatchSummary& summary, const DecisionContext& fields,
                    const LineShape& shape) {
  if (2 * (summary.distinct.size() + 1) > summary.case_slots.size()) {
    grow_case_slots(summary);
  }
  std::size_t mask = summary.case_slots.size() - 1;
  std::uint64_t hash = case_hash(fields, shape);
  for (std::size_t at = home_slot(hash, mask + 1);; at = (at + 1) & mask) {
    std::uint64_t slot = summary.case_slots[at];
    if (slot == 0) {
      if (!summary.discard) summary.discard = discarding_output();
      SummaryCase added{
          fields, shape, Verdict::not_possible, Outcome::not_possible, 0, {}};
      DecisionContext decided = fields;
      added.verdict = decide_TFO(decided, *summary.discard);
      added.outcome = verdict_entry(added.verdict).outcome;
      summary.distinct.push_back(std::move(added));
      summary.case_slots[at] = case_slot(hash, summary.distinct.size() - 1);
      return summary.distinct.size() - 1;
    }
    if ((slot ^ hash) >> 32 != 0) continue;
    std::size_t index = (slot & 0xFFFFFFFF) - 1;
    const SummaryCase& known = summary.distinct[index];
    if (same_case(known.fields, known.shape, fields, shape)) return index;
  }
}

std::size_t message_of(BatchSummary& summary, std::string_view message) {
  for (std::size_t i = 0; i < summary.by_message.size(); ++i) {
    if (summary.by_message[i].message == message) return i;
  }
  summary.by_message.push_back({message, {}});
  return summary.by_message.size() - 1;
}

// A configuration line parsed as the console parses it: what it gives.
std::int64_t read_case_line(BatchSummary& summary, std::string_view whole) {
  DecisionContext fields;
  LineShape shape;
  std::string_view rejection = parse_configuration_line(whole, fields, &shape);
  if (!rejection.empty()) return message_value(message_of(summary, rejection));
  return case_value(case_of(summary, fields, shape));
}

void count_case(BatchSummary& summary, std::size_t index, SummaryRef ref) {
  SummaryCase& known = summary.distinct[index];
  ++known.lines;
  if (known.first.size() < kFirstRefs) known.first.push_back(ref);
  ++summary.cases;
  add_ref(summary.by_outcome[static_cast<std::size_t>(known.outcome)], ref);
  add_ref(summary.by_verdict[static_cast<std::size_t>(known.verdict)], ref);
  TypePairCount& pair =
      summary.by_type_pair[static_cast<std::size_t>(known.fields.l_Type) *
                               kCodecTypeCount +
                           static_cast<std::size_t>(known.fields.d_Type)];
  ++pair.outcomes[static_cast<std::size_t>(known.outcome)];
  add_ref(pair.lines, ref);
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
      break;
  }
  std::uint64_t hash = text_hash(whole);
  std::int64_t value;
  if (std::optional<std::int64_t> known =
          remembered_value(summary.texts, whole, hash)) {
    value = *known;
  } else {
    value = read_case_line(summary, whole);
    remember_value(summary.texts, whole, hash, value);
  }
  auto index = static_cast<std::size_t>(value / 2);
  if (value % 2 == 0) {
    count_case(summary, index, ref);
  } else {
    add_ref(summary.rejected, ref);
    add_ref(summary.by_message[index].lines, ref);
  }
  return true;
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
  summary.files.push_back({std::string(name), 0, std::nullopt, 0, 0});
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
  if (summary.after_exit) count_unread(summary, bytes.substr(taken));
}

void summary_end_file(BatchSummary& summary) {
  if (!summary.reading) return;
  if (!summary.after_exit) {
    cut_last_piece(summary.cutter, PieceHandler{take_piece, &summary});
  }
  if (summary.unread_open) ++summary.files.back().unread_lines;
  summary.reading = false;
  summary.unread_open = false;
}

void summary_finish(BatchSummary& summary) {
  if (summary.reading) summary_end_file(summary);
}

}  // namespace tfo
