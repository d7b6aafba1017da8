#include "query/json_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/case_json.h"
#include "api/decide_piece.h"
#include "api/json_text.h"
#include "config/line_parser.h"
#include "config/line_scanner.h"
#include "query/batch_writer.h"
#include "query/case_memo.h"
#include "query/tail_deciders.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

// The origin of the piece after `piece`: a piece without a newline is
// followed by the rest of its line.
void next_origin(LineOrigin& origin, std::string_view piece) {
  if (piece.ends_with('\n')) {
    ++origin.line;
    origin.piece = 1;
  } else {
    ++origin.piece;
  }
}

// The object and its newline, put together where the writer holds its
// bytes (a full buffer goes to the writer thread first, where there is
// one); one too large for the writer's buffer goes through a string.
void write_object(Output& output, std::string_view text,
                  const CaseResult& result, LineOrigin origin,
                  const Suggestions* suggestions) {
  std::size_t bound = case_json_bound(text, result, suggestions) + 1;
  char* at = nullptr;
  if (!reserve_out_handing_over(output, bound, at)) {
    write_out(output, case_json(text, result, origin, suggestions) + '\n');
    return;
  }
  char* end = write_case_json(at, text, result, origin, suggestions);
  *end++ = '\n';
  commit(output, end);
}

// The object of an accepted configuration whose tail is known.
void write_remembered(Output& output, std::string_view text, LineOrigin origin,
                      std::string_view tail) {
  // The keys of the head and two numbers of at most 20 digits.
  constexpr std::size_t kHeadBound = 25 + 2 * kIntTextSize;
  std::size_t bound =
      kHeadBound + json_string_bound(text.size()) + tail.size() + 1;
  char* at = nullptr;
  if (!reserve_out_handing_over(output, bound, at)) {
    std::string json(bound, '\0');
    char* end = write_case_head(json.data(), text, origin);
    json.resize(static_cast<std::size_t>(end - json.data()));
    json += tail;
    write_out(output, json + '\n');
    return;
  }
  char* end = write_case_head(at, text, origin);
  end = std::copy(tail.begin(), tail.end(), end);
  *end++ = '\n';
  commit(output, end);
}

// One line of a batch: its piece (kept in the batch's own text, as the
// reader's block moves on) and what its object's tail comes from. An
// accepted line is From::job until it is looked up, and stays so where
// the memo holds no tail for it.
struct BatchLine {
  enum class From : std::uint8_t { memo, job, whole };
  std::size_t at = 0;    // where its piece begins in the batch's text
  std::size_t size = 0;  // its piece's size, the newline included
  LineOrigin origin;
  From from = From::whole;
  std::string_view remembered;  // From::memo
  std::size_t job = 0;          // From::job
  bool adds_job = false;        // the first line of the batch for its job
  CaseKey key{};
  std::uint32_t hash = 0;
};

// The lines taken together: as many as the reader's block holds, at most
// kLines, whose misses are decided in one round. The tool's thread reads
// it; from the moment it is given until it is written, the lane that puts
// it together alone touches all but `job_slots`.
struct Batch {
  static constexpr std::size_t kLines = TailRound::kJobs;
  std::vector<BatchLine> lines;
  std::string text;
  // The fields of each accepted line, as the parser left them.
  struct Fields {
    DecisionContext context;
    LineShape shape;
  };
  std::vector<Fields> fields = std::vector<Fields>(kLines);
  // Its round of jobs, and what its lane decides those still left with.
  TailDeciders* deciders = nullptr;
  std::uint64_t number = 0;
  TailScratch scratch = tail_scratch();
  // The jobs of the batch by hash, so that a configuration missed twice
  // in a batch is decided once: kJobSlots slots, each the index (plus one)
  // of the line that added a job, or 0.
  static constexpr std::size_t kJobSlots = 4 * kLines;
  std::vector<std::uint32_t> job_slots = std::vector<std::uint32_t>(kJobSlots);
};

// The job of the batch for the configuration of `line`, the batch's line
// number `index`, added where it has none.
void job_of_line(Batch& batch, TailDeciders& deciders, BatchLine& line,
                 std::size_t index, const DecisionContext& context,
                 const LineShape& shape) {
  for (std::size_t slot = line.hash % Batch::kJobSlots;;
       slot = (slot + 1) % Batch::kJobSlots) {
    std::uint32_t held = batch.job_slots[slot];
    if (held == 0) {
      line.job = add_tail_job(deciders, context, shape);
      line.adds_job = true;
      batch.job_slots[slot] = static_cast<std::uint32_t>(index + 1);
      return;
    }
    const BatchLine& first = batch.lines[held - 1];
    if (first.hash == line.hash && first.key == line.key) {
      line.job = first.job;
      return;
    }
  }
}

// A piece without its newline.
std::string_view text_of(std::string_view piece) {
  if (piece.ends_with('\n')) piece.remove_suffix(1);
  return piece;
}

// Each object with its suggestions: every line decided and searched alone.
void write_json_lines_with_suggestions(Input& input, Output& output,
                                       std::size_t limit) {
  Piece piece;
  LineOrigin origin;
  while (read_piece(input, output, piece) && out_error(output) == 0) {
    std::string_view whole = piece.view();
    std::string_view text = text_of(whole);
    LineOrigin here = origin;
    next_origin(origin, whole);
    char command = line_command(text);
    if (command == 'e') break;
    if (command == ';' || command == 'h') continue;
    Suggestions suggestions = suggest(text, limit);
    write_object(output, text, decide_piece(whole), here, &suggestions);
  }
}

// Whether the next piece lies in the block already read, so that taking it
// reads nothing, and never waits.
bool piece_at_hand(const Input& input) {
  std::size_t available = input.end - input.start;
  if (available > kMaxPieceSize) return true;
  return available != 0 &&
         std::memchr(input.block + input.start, '\n', available) != nullptr;
}

// What a run of tfo-query json without suggestions holds. The batches take
// turns: those given are put together and written (on the batch writer's
// lanes, where they run) while the next is read. The tool's own thread
// alone touches everything but the batches given and, while one lane writes
// into it, the output.
struct JsonRun {
  Input* input = nullptr;
  Output* output = nullptr;
  Piece piece;
  LineOrigin origin;
  std::unique_ptr<CaseMemo> memo = std::make_unique<CaseMemo>();
  std::unique_ptr<TailDeciders> deciders = std::make_unique<TailDeciders>();
  // One batch is read while each lane has one; as many rounds of jobs.
  static_assert(TailDeciders::kRounds == kMostBatchLanes + 1);
  Batch batches[TailDeciders::kRounds];
  std::size_t reading = 0;  // the batch being read
  // The batch given last: the memo is offered its tails once the next one
  // is read, while the jobs are decided and it is put together.
  Batch* given = nullptr;
  BatchWriter writer;
};

// Before a read that may wait, the batches given are written and everything
// flushed, so that every object is out before the tool blocks; a read
// that will not wait leaves the batches to the lanes. Without the batch
// writer's lanes, as the console reads.
void before_read(void* context, bool ready) {
  JsonRun& run = *static_cast<JsonRun*>(context);
  if (!writes_apart(run.writer)) {
    settle_output(*run.output, ready);
    return;
  }
  if (ready) return;
  // A lane that waits for the jobs of its batch is not left waiting.
  if (run.given != nullptr) {
    wait_for_tail_round(*run.deciders, run.given->number, run.deciders->own);
  }
  batches_written(run.writer, *run.output);
  flush_output(*run.output);
}

// Adds the configuration line `whole` to the batch, parsed afresh, as
// decide_piece parses it. An accepted one is looked up once the batch is
// read (look_up_lines): the memory for its look-up is on its way meanwhile.
void add_line(JsonRun& run, Batch& batch, std::string_view whole,
              LineOrigin origin) {
  BatchLine line;
  line.origin = origin;
  line.at = batch.text.size();
  line.size = whole.size();
  batch.text += whole;
  Batch::Fields& fields = batch.fields[batch.lines.size()];
  fields = {};
  if (parse_configuration_line(whole, fields.context, &fields.shape).empty()) {
    line.from = BatchLine::From::job;
    line.key = case_key(fields.context, fields.shape);
    line.hash = case_hash(line.key);
    fetch_slots_ahead(*run.memo, line.hash);
  }
  batch.lines.push_back(line);
}

// Looks each accepted line of the batch up, in their order: its tail the
// memo's or a job's.
void look_up_lines(JsonRun& run, Batch& batch) {
  for (std::size_t i = 0; i < batch.lines.size(); ++i) {
    BatchLine& line = batch.lines[i];
    if (line.from != BatchLine::From::job) continue;
    if (std::optional<std::string_view> tail =
            remembered_tail(*run.memo, line.key, line.hash)) {
      line.from = BatchLine::From::memo;
      line.remembered = *tail;
    } else {
      job_of_line(batch, *run.deciders, line, i, batch.fields[i].context,
                  batch.fields[i].shape);
    }
  }
}

// Reads the lines up to the end of what the reader holds, so that the
// objects of those before are written before the reader may wait; false
// where nothing follows them.
bool read_batch(JsonRun& run, Batch& batch) {
  batch.lines.clear();
  batch.text.clear();
  bool more = true;
  while (batch.lines.size() < Batch::kLines &&
         (batch.lines.empty() || piece_at_hand(*run.input))) {
    if (!read_piece(*run.input, BeforeRead{before_read, &run}, run.piece)) {
      more = false;
      break;
    }
    std::string_view whole = run.piece.view();
    LineOrigin here = run.origin;
    next_origin(run.origin, whole);
    char command = line_command(text_of(whole));
    if (command == 'e') {
      more = false;
      break;
    }
    if (command == ';' || command == 'h') continue;
    add_line(run, batch, whole, here);
  }
  look_up_lines(run, batch);
  return more;
}

// Writes the objects of a batch given (the batch writer's job), once the
// jobs of its round are decided.
void write_batch(void* context, Output& output) {
  Batch& batch = *static_cast<Batch*>(context);
  const TailRound& round =
      wait_for_tail_round(*batch.deciders, batch.number, batch.scratch);
  for (const BatchLine& line : batch.lines) {
    std::string_view whole(batch.text.data() + line.at, line.size);
    std::string_view text = text_of(whole);
    switch (line.from) {
      case BatchLine::From::memo:
        write_remembered(output, text, line.origin, line.remembered);
        break;
      case BatchLine::From::job:
        write_remembered(output, text, line.origin, round.jobs[line.job].tail);
        break;
      case BatchLine::From::whole:
        write_object(output, text, decide_piece(whole), line.origin, nullptr);
        break;
    }
  }
}

// Offers the new tails of a batch given to the memo, once they are decided
// (the lane may be putting it together meanwhile): the tails that its
// lines, those of the batches given before and those of the batch read
// since found, and that the memo forgets, are retired under its number,
// not freed.
void remember_batch(JsonRun& run, Batch& batch) {
  const TailRound& round =
      wait_for_tail_round(*run.deciders, batch.number, run.deciders->own);
  run.memo->batch = batch.number;
  for (const BatchLine& line : batch.lines) {
    if (!line.adds_job) continue;
    remember_tail(*run.memo, line.key, line.hash, round.jobs[line.job].tail);
  }
  std::fill(batch.job_slots.begin(), batch.job_slots.end(), 0);
}

}  // namespace

void write_json_lines(Input& input, Output& output,
                      const JsonLinesOptions& options) {
  if (options.suggestions) {
    write_json_lines_with_suggestions(input, output, options.limit);
    return;
  }
  // The piece and the batch are large, so the run lives on the heap.
  auto run = std::make_unique<JsonRun>();
  run->input = &input;
  run->output = &output;
  run->writer.most_lanes = options.batch_lanes;
  for (Batch& batch : run->batches) {
    batch.lines.reserve(Batch::kLines);
    batch.text.reserve(Batch::kLines * kMaxPieceSize);
    batch.deciders = run->deciders.get();
  }
  bool more = true;
  while (more) {
    Batch& batch = run->batches[run->reading];
    batch.number = begin_tail_round(*run->deciders);
    more = read_batch(*run, batch);
    complete_tail_round(*run->deciders);
    if (run->given != nullptr) remember_batch(*run, *run->given);
    // Once the lane for it is free, the tails that the memo forgot while
    // the batches now written, but the last, were offered are let go: a
    // batch may view those forgotten while the one before it was offered.
    // After a failed write nothing more is read.
    std::uint64_t written = next_lane_free(run->writer, output);
    if (out_error(output) != 0) break;
    if (written > 0) release_retired(*run->memo, written - 1);
    give_batch(run->writer, write_batch, &batch, output);
    run->given = &batch;
    run->reading = (run->reading + 1) % std::size(run->batches);
  }
  // Every round of a batch given is decided, so that no lane waits on.
  decide_rounds_held(*run->deciders);
  stop_batch_writer(run->writer, output);
  stop_tail_deciders(*run->deciders);
}

}  // namespace tfo
