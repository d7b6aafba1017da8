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
// reader's block moves on) and what its object's tail comes from.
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
// kLines, whose misses are decided in one round.
struct Batch {
  static constexpr std::size_t kLines = TailDeciders::kJobs;
  std::vector<BatchLine> lines;
  std::string text;
  // The tails of its jobs, taken from the deciders once decided.
  std::vector<std::string> tails = std::vector<std::string>(kLines);
  // The jobs of the batch by hash, so that a configuration missed twice
  // in a batch is decided once: kJobSlots slots, each the index (plus one)
  // of the line that added a job, or 0.
  static constexpr std::size_t kJobSlots = 4 * kLines;
  std::vector<std::uint32_t> job_slots = std::vector<std::uint32_t>(kJobSlots);
};

// The job of the batch for the configuration of `line`, added where it
// has none.
void job_of_line(Batch& batch, TailDeciders& deciders, BatchLine& line,
                 const DecisionContext& context, const LineShape& shape) {
  for (std::size_t slot = line.hash % Batch::kJobSlots;;
       slot = (slot + 1) % Batch::kJobSlots) {
    std::uint32_t held = batch.job_slots[slot];
    if (held == 0) {
      line.job = add_tail_job(deciders, context, shape);
      line.adds_job = true;
      batch.job_slots[slot] =
          static_cast<std::uint32_t>(batch.lines.size() + 1);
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
// turns: one is written (on the batch writer's thread, where it runs) while
// the next is read. The tool's own thread alone touches everything but the
// batch being written and, while it is, the output.
struct JsonRun {
  Input* input = nullptr;
  Output* output = nullptr;
  Piece piece;
  LineOrigin origin;
  std::unique_ptr<CaseMemo> memo = std::make_unique<CaseMemo>();
  std::unique_ptr<TailDeciders> deciders = std::make_unique<TailDeciders>();
  Batch batches[2];
  std::size_t reading = 0;  // the batch being read
  BatchWriter writer;
  const Batch* written = nullptr;  // the batch given to the writer
};

// Before a read that may wait, the batch given is written and everything
// flushed, so that every object is out before the tool blocks; a read
// that will not wait leaves the writer to the batch. Without the batch
// writer's thread, as the console reads.
void before_read(void* context, bool ready) {
  JsonRun& run = *static_cast<JsonRun*>(context);
  if (!writes_apart(run.writer)) {
    settle_output(*run.output, ready);
    return;
  }
  if (ready) return;
  batch_written(run.writer);
  flush_output(*run.output);
}

// Adds the configuration line `whole` to the batch: parsed afresh, as
// decide_piece parses it, its tail the memo's or a job's.
void add_line(JsonRun& run, Batch& batch, std::string_view whole,
              LineOrigin origin) {
  BatchLine line;
  line.origin = origin;
  line.at = batch.text.size();
  line.size = whole.size();
  batch.text += whole;
  DecisionContext context;
  LineShape shape;
  if (parse_configuration_line(whole, context, &shape).empty()) {
    line.key = case_key(context, shape);
    line.hash = case_hash(line.key);
    if (std::optional<std::string_view> tail =
            remembered_tail(*run.memo, line.key, line.hash)) {
      line.from = BatchLine::From::memo;
      line.remembered = *tail;
    } else {
      line.from = BatchLine::From::job;
      job_of_line(batch, *run.deciders, line, context, shape);
    }
  }
  batch.lines.push_back(line);
}

// Reads the lines up to the end of what the reader holds, so that the
// objects of those before are written before the reader may wait; false
// where nothing follows them.
bool read_batch(JsonRun& run, Batch& batch) {
  batch.lines.clear();
  batch.text.clear();
  while (batch.lines.size() < Batch::kLines &&
         (batch.lines.empty() || piece_at_hand(*run.input))) {
    if (!read_piece(*run.input, BeforeRead{before_read, &run}, run.piece)) {
      return false;
    }
    std::string_view whole = run.piece.view();
    LineOrigin here = run.origin;
    next_origin(run.origin, whole);
    char command = line_command(text_of(whole));
    if (command == 'e') return false;
    if (command == ';' || command == 'h') continue;
    add_line(run, batch, whole, here);
  }
  return true;
}

// Takes the tails of the round's jobs into the batch; the deciders make
// those of the next round anew.
void take_tails(JsonRun& run, Batch& batch) {
  for (std::size_t job = 0; job < run.deciders->count; ++job) {
    batch.tails[job] = std::move(run.deciders->jobs[job].tail);
  }
}

// Lets go of the tails of a batch written: the memo holds its own copies of
// those it keeps.
void free_tails(Batch& batch) {
  for (std::string& tail : batch.tails) std::string().swap(tail);
}

// Writes the objects of the batch given (the batch writer's job), after
// letting go of the tails of the batch written before: the tool's thread
// is done with them, and frees them no longer itself.
void write_batch(void* context) {
  JsonRun& run = *static_cast<JsonRun*>(context);
  const Batch& batch = *run.written;
  free_tails(run.batches[&batch == &run.batches[0] ? 1 : 0]);
  for (const BatchLine& line : batch.lines) {
    std::string_view whole(batch.text.data() + line.at, line.size);
    std::string_view text = text_of(whole);
    switch (line.from) {
      case BatchLine::From::memo:
        write_remembered(*run.output, text, line.origin, line.remembered);
        break;
      case BatchLine::From::job:
        write_remembered(*run.output, text, line.origin, batch.tails[line.job]);
        break;
      case BatchLine::From::whole:
        write_object(*run.output, text, decide_piece(whole), line.origin,
                     nullptr);
        break;
    }
  }
}

// Offers the batch's new tails to the memo, while the batch is written:
// the tails its lines found that the memo forgets are retired, not freed.
void remember_batch(JsonRun& run, Batch& batch) {
  for (const BatchLine& line : batch.lines) {
    if (!line.adds_job) continue;
    remember_tail(*run.memo, line.key, line.hash, batch.tails[line.job]);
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
  for (Batch& batch : run->batches) {
    batch.lines.reserve(Batch::kLines);
    batch.text.reserve(Batch::kLines * kMaxPieceSize);
  }
  bool more = true;
  while (more) {
    Batch& batch = run->batches[run->reading];
    begin_tail_round(*run->deciders);
    more = read_batch(*run, batch);
    finish_tail_round(*run->deciders);
    // The batch before is written first (its writer has let go of the
    // tails of the one before it, whose strings this batch takes); then the
    // tails the memo forgot while it was written are let go. After a failed
    // write nothing more is read.
    batch_written(run->writer);
    release_retired(*run->memo);
    take_tails(*run, batch);
    if (out_error(output) != 0) break;
    run->written = &batch;
    give_batch(run->writer, write_batch, run.get());
    remember_batch(*run, batch);
    run->reading = 1 - run->reading;
  }
  batch_written(run->writer);
  stop_batch_writer(run->writer);
  stop_tail_deciders(*run->deciders);
}

}  // namespace tfo
