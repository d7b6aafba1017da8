#include "query/json_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "api/case_json.h"
#include "api/decide_piece.h"
#include "api/decided_tail.h"
#include "api/json_text.h"
#include "api/printed_verdict.h"
#include "config/line_parser.h"
#include "config/line_scanner.h"
#include "io/ordered_lanes.h"
#include "io/thread_plan.h"
#include "query/case_memo.h"
#include "query/out_of_memory.h"
#include "tfo/tfo.h"

#if !defined(__wasi__)
#include <thread>

#include "io/helper_thread.h"
#endif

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

// The keys of the head and two numbers of at most 20 digits.
constexpr std::size_t kHeadBound = 25 + 2 * kIntTextSize;

// The object of a line whose tail is known, put together where the writer
// holds its bytes; one too large for the writer's buffer (none is: a
// piece's text and the longest tail take some kilobytes) goes through a
// string.
void write_with_tail(Output& output, std::string_view text, LineOrigin origin,
                     std::string_view tail) {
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

// A span of a batch's tails.
struct TailSpan {
  std::uint32_t start = 0;
  std::uint32_t size = 0;  // 0: none kept
};

// One line of a batch: its piece (kept in the batch's own text, as the
// reader's block moves on) and what its object's tail comes from.
struct BatchLine {
  enum class From : std::uint8_t {
    memo,     // `remembered`, the memo's
    job,      // the tail of job `job`, decided with the batch
    tail,     // `span` of the batch's tails: a rejected line's
    decided,  // decided alone when written (no room was left for its tail)
  };
  std::uint32_t at = 0;    // where its piece begins in the batch's text
  std::uint32_t size = 0;  // its piece's size, the newline included
  LineOrigin origin;
  From from = From::decided;
  bool adds_job = false;  // the first line of the batch for its job
  std::string_view remembered;
  std::uint32_t job = 0;  // the line that added the job
  TailSpan span;          // adds_job: its job's tail, once decided
  CaseKey key{};
  std::uint32_t hash = 0;
};

// The lines taken together: as many as the reader's block holds, at most
// kLines. The tool's thread reads a batch into its slot; whoever processes
// it (a lane, or the tool's thread where none runs) decides its misses
// into `tails`, and the tool's thread offers the new ones to the memo when
// the slot comes round again. Fixed in size, so that all of it is taken
// before any thread starts.
struct Batch {
  static constexpr std::size_t kLines = 512;
  // Room for the tails of the misses and the rejected lines, some 2 KB
  // each: a tail that finds none is decided again where it is written.
  static constexpr std::size_t kTailRoom = kLines * 2048;
  std::size_t line_count = 0;
  std::size_t text_size = 0;
  std::size_t tails_used = 0;
  bool holds_new_tails = false;  // processed, its new tails not yet offered
  BatchLine lines[kLines];
  // The fields of each accepted line, as the parser left them.
  struct Fields {
    DecisionContext context;
    LineShape shape;
  };
  Fields fields[kLines];
  // The jobs of the batch by hash, so that a configuration missed twice in
  // a batch is decided once: kJobSlots slots, each the index (plus one) of
  // the line that added a job, or 0.
  static constexpr std::size_t kJobSlots = 4 * kLines;
  std::uint32_t job_slots[kJobSlots];
  char text[kLines * kMaxPieceSize];
  char tails[kTailRoom];
};

// What the batches are read into: one being read while each lane holds one.
constexpr std::size_t kBatchSlots = kMostLanes + 1;

// What a run of tfo-query json without suggestions holds, all of it taken
// before any thread starts. The tool's own thread alone touches everything
// but the batches put into the ring and what the lanes hold.
struct JsonRun {
  Input* input = nullptr;
  Output* output = nullptr;
  Piece piece;
  LineOrigin origin;
  CaseMemo* memo = nullptr;
  Batch* batches = nullptr;  // kBatchSlots of them
  void* slots[kBatchSlots] = {};
  // What deciding a miss reuses: the tool's thread's where no lane runs,
  // and each lane's.
  TailScratch scratch[kMostLanes + 1];
  OrderedLanes lanes;
};

// The room that deciding takes at most, made before the lanes start, so
// that deciding allocates nothing: the longest tail and its steps' words
// take some kilobytes.
constexpr std::size_t kScratchRoom = std::size_t{64} * 1024;

// Before a read that may wait, the batches put into the ring are written
// and everything flushed, so that every object is out before the tool
// blocks; a read that will not wait leaves the batches to the lanes.
// Without lanes, as the console reads.
void before_read(void* context, bool ready) {
  JsonRun& run = *static_cast<JsonRun*>(context);
  if (run.lanes.count == 0) {
    settle_output(*run.output, ready);
    return;
  }
  if (ready) return;
  chunks_done(run.lanes, *run.output);
  flush_output(*run.output);
}

// The tail of a rejected line, kept in the batch's tails where there is
// room for it.
void keep_rejected_tail(Batch& batch, BatchLine& line,
                        std::string_view rejection, const LineShape& shape) {
  std::size_t bound = rejected_tail_bound(rejection);
  if (Batch::kTailRoom - batch.tails_used < bound) return;
  std::optional<Form> form;
  if (shape.form != Form::none) form = shape.form;
  char* start = batch.tails + batch.tails_used;
  char* end = write_rejected_tail(start, rejection, form);
  line.from = BatchLine::From::tail;
  line.span = {static_cast<std::uint32_t>(batch.tails_used),
               static_cast<std::uint32_t>(end - start)};
  batch.tails_used += line.span.size;
}

// Adds the configuration line `whole` to the batch, parsed afresh, as
// decide_piece parses it. An accepted one is looked up once the batch is
// read (look_up_lines): the memory for its look-up is on its way meanwhile.
void add_line(JsonRun& run, Batch& batch, std::string_view whole,
              LineOrigin origin) {
  BatchLine& line = batch.lines[batch.line_count];
  line = BatchLine{};
  line.origin = origin;
  line.at = static_cast<std::uint32_t>(batch.text_size);
  line.size = static_cast<std::uint32_t>(whole.size());
  std::memcpy(batch.text + batch.text_size, whole.data(), whole.size());
  batch.text_size += whole.size();
  Batch::Fields& fields = batch.fields[batch.line_count];
  fields = {};
  std::string_view rejection =
      parse_configuration_line(whole, fields.context, &fields.shape);
  if (rejection.empty()) {
    line.from = BatchLine::From::job;
    line.key = case_key(fields.context, fields.shape);
    line.hash = case_hash(line.key);
    if (run.memo != nullptr) fetch_slots_ahead(*run.memo, line.hash);
  } else {
    keep_rejected_tail(batch, line, rejection, fields.shape);
  }
  ++batch.line_count;
}

// The job of the batch for the configuration of line number `index`, added
// where it has none.
void job_of_line(Batch& batch, std::size_t index) {
  BatchLine& line = batch.lines[index];
  for (std::size_t slot = line.hash % Batch::kJobSlots;;
       slot = (slot + 1) % Batch::kJobSlots) {
    std::uint32_t held = batch.job_slots[slot];
    if (held == 0) {
      line.job = static_cast<std::uint32_t>(index);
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

// Looks each accepted line of the batch up, in their order: its tail the
// memo's or a job's.
void look_up_lines(JsonRun& run, Batch& batch) {
  std::fill(std::begin(batch.job_slots), std::end(batch.job_slots), 0);
  for (std::size_t i = 0; i < batch.line_count; ++i) {
    BatchLine& line = batch.lines[i];
    if (line.from != BatchLine::From::job) continue;
    std::optional<std::string_view> tail;
    if (run.memo != nullptr)
      tail = remembered_tail(*run.memo, line.key, line.hash);
    if (tail) {
      line.from = BatchLine::From::memo;
      line.remembered = *tail;
    } else {
      job_of_line(batch, i);
    }
  }
}

// Reads the lines up to the end of what the reader holds, so that the
// objects of those before are written before the reader may wait; false
// where nothing follows them.
bool read_batch(JsonRun& run, Batch& batch) {
  batch.line_count = 0;
  batch.text_size = 0;
  batch.tails_used = 0;
  bool more = true;
  while (batch.line_count < Batch::kLines &&
         (batch.line_count == 0 || piece_at_hand(*run.input))) {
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

// Decides the jobs of a batch, each into the batch's tails where there is
// room for it.
void decide_jobs(Batch& batch, TailScratch& scratch) {
  for (std::size_t i = 0; i < batch.line_count; ++i) {
    BatchLine& line = batch.lines[i];
    if (!line.adds_job) continue;
    Batch::Fields& fields = batch.fields[i];
    std::string_view tail = decided_tail(fields.context, fields.shape, scratch);
    if (Batch::kTailRoom - batch.tails_used < tail.size()) continue;
    std::memcpy(batch.tails + batch.tails_used, tail.data(), tail.size());
    line.span = {static_cast<std::uint32_t>(batch.tails_used),
                 static_cast<std::uint32_t>(tail.size())};
    batch.tails_used += tail.size();
  }
}

std::string_view span_of(const Batch& batch, TailSpan span) {
  return {batch.tails + span.start, span.size};
}

// Writes the objects of a batch, its jobs decided.
void write_batch(Batch& batch, Output& output, TailScratch& scratch) {
  for (std::size_t i = 0; i < batch.line_count && out_error(output) == 0; ++i) {
    const BatchLine& line = batch.lines[i];
    std::string_view whole(batch.text + line.at, line.size);
    std::string_view text = text_of(whole);
    switch (line.from) {
      case BatchLine::From::memo:
        write_with_tail(output, text, line.origin, line.remembered);
        break;
      case BatchLine::From::job: {
        const BatchLine& first = batch.lines[line.job];
        if (first.span.size != 0) {
          write_with_tail(output, text, line.origin,
                          span_of(batch, first.span));
        } else {
          Batch::Fields& fields = batch.fields[line.job];
          DecisionContext context = fields.context;
          write_with_tail(output, text, line.origin,
                          decided_tail(context, fields.shape, scratch));
        }
        break;
      }
      case BatchLine::From::tail:
        write_with_tail(output, text, line.origin, span_of(batch, line.span));
        break;
      case BatchLine::From::decided:
        write_object(output, text, decide_piece(whole), line.origin, nullptr);
        break;
    }
  }
}

// What the handler of a refused allocation needs, set by the tool's thread
// before any lane starts and cleared after the last has ended.
struct MemoryWatch {
  Output* output = nullptr;       // the writer of the tool's thread
  OrderedLanes* lanes = nullptr;  // the run's lanes, while any may run
#if !defined(__wasi__)
  std::thread::id tool;  // the tool's thread
#endif
};
MemoryWatch watch;

#if !defined(__wasi__)
constexpr std::uint64_t kNoBatch = ~std::uint64_t{0};
// The batch a lane is processing, on the lane's own thread.
thread_local std::uint64_t lane_batch = kNoBatch;
#endif

// A batch processed: on a lane, into the lane's output and written in its
// turn; else into the tool's output.
ChunkEnd process_batch(void* context, void* slot, std::uint64_t number,
                       Lane* lane) {
  JsonRun& run = *static_cast<JsonRun*>(context);
  Batch& batch = *static_cast<Batch*>(slot);
  ChunkEnd end;
#if !defined(__wasi__)
  if (lane != nullptr) {
    TailScratch& scratch = run.scratch[1 + lane->index];
    lane_batch = number;
    begin_part(lane->turn, number, 0);
    Output& output = *lane->output;
    open_turn_output(output, lane->turn);
    decide_jobs(batch, scratch);
    write_batch(batch, output, scratch);
    flush_output(output);
    // A batch without bytes takes its turn too.
    TurnState state = take_turn(lane->turn);
    if (state == TurnState::writing) end.out_error = out_error(output);
    end.stops = state != TurnState::writing || end.out_error != 0;
    batch.holds_new_tails = true;
    lane_batch = kNoBatch;
    return end;
  }
#endif
  (void)number;
  (void)lane;
  decide_jobs(batch, run.scratch[0]);
  write_batch(batch, *run.output, run.scratch[0]);
  // Each batch goes to standard output at its end, as a lane writes it in
  // its turn: a failed write then holds objects of this batch alone, and
  // is seen before the next batch is read (or, with the writer thread
  // behind, within the three batches its buffers hold).
  hand_over_held(*run.output);
  batch.holds_new_tails = true;
  end.out_error = out_error(*run.output);
  end.stops = end.out_error != 0;
  return end;
}

// Offers the memo the new tails of a batch processed: the lines that added
// a job, their tails kept.
void offer_tails(JsonRun& run, Batch& batch) {
  if (!batch.holds_new_tails) return;
  batch.holds_new_tails = false;
  if (run.memo == nullptr) return;
  for (std::size_t i = 0; i < batch.line_count; ++i) {
    const BatchLine& line = batch.lines[i];
    if (!line.adds_job || line.span.size == 0) continue;
    remember_tail(*run.memo, line.key, line.hash, span_of(batch, line.span));
  }
}

// The lanes wanted: as asked for (a test asks for each count), or as the
// processors allow where the tools have threads.
int lanes_wanted(const JsonLinesOptions& options) {
  if (TFO_QUERY_THREADS == 0) return 0;
  if (options.batch_lanes >= 0)
    return std::min(options.batch_lanes, kMostLanes);
#if !defined(__wasi__)
  return plan_threads(usable_processors()).lanes;
#else
  return 0;
#endif
}

// Where the memory for an allocation is refused, the run ends with a
// message and status 1 after every object written whole so far (an object
// is committed to a writer only once it is whole). The lanes allocate
// nothing, as all they use is taken before they start; should one still
// meet a refusal, it neither writes nor ends the process while another
// thread writes: it waits for its batch's turn, when every batch before it
// is written and none after it writes yet, and ends the run there, its own
// batch unwritten. On the tool's thread, every batch put into the ring
// passes its turn first, and the lanes then wait for the next.
void out_of_memory() {
#if !defined(__wasi__)
  OrderedLanes* lanes = watch.lanes;
  if (std::this_thread::get_id() != watch.tool) {
    if (lanes != nullptr && lane_batch != kNoBatch) {
      wait_for_steps(lanes->turns.passed, lane_batch);
    }
    say_out_of_memory();
    ::_exit(1);
  }
  if (lanes != nullptr && lanes->count > 0) {
    wait_for_steps(lanes->turns.passed, lanes->put_count);
  }
#endif
  if (watch.output != nullptr) flush_output(*watch.output);
  say_out_of_memory();
  ::_exit(1);
}

void free_run(JsonRun* run) {
  if (run == nullptr) return;
  free_case_memo(run->memo);
  delete[] run->batches;
  delete run;
}

// A run with everything it needs, or null where the memory is refused.
// Deciding's room is made here too, with the handler of a refused
// allocation in place.
JsonRun* make_run(Input& input, Output& output,
                  const JsonLinesOptions& options) {
  auto* run = new (std::nothrow) JsonRun;
  if (run == nullptr) return nullptr;
  run->input = &input;
  run->output = &output;
  run->batches = new (std::nothrow) Batch[kBatchSlots];
  if (run->batches == nullptr) {
    free_run(run);
    return nullptr;
  }
  for (std::size_t i = 0; i < kBatchSlots; ++i)
    run->slots[i] = &run->batches[i];
  for (TailScratch& scratch : run->scratch) {
    scratch = tail_scratch();
    scratch.steps.reserve(kScratchRoom);
    scratch.tail.reserve(kScratchRoom);
  }
  // The verdicts' texts are put together the first time one is asked for:
  // here, not on a lane.
  printed_verdict_view(Verdict::not_possible);
  // The memo takes what is left of its budget, the lanes what is left then.
  run->memo = make_case_memo(options.memo_budget > 0 ? options.memo_budget
                                                     : CaseMemo::kBudget);
  return run;
}

}  // namespace

void write_json_lines(Input& input, Output& output,
                      const JsonLinesOptions& options) {
  watch.output = &output;
#if !defined(__wasi__)
  watch.tool = std::this_thread::get_id();
#endif
  std::new_handler before = std::set_new_handler(out_of_memory);
  if (options.suggestions) {
    write_json_lines_with_suggestions(input, output, options.limit);
  } else if (JsonRun* run = make_run(input, output, options)) {
    run->lanes.process = process_batch;
    run->lanes.context = run;
    run->lanes.slots = run->slots;
    run->lanes.slot_count = kBatchSlots;
    // A lane's output: buffers of 512 KiB, held in an arena of three until
    // the batch's turn. A batch of 512 objects of some 1.2 KB takes the
    // first and part of the second; one that fills the arena waits for its
    // turn and is written as it goes on.
    constexpr std::size_t kLaneBuffer = std::size_t{512} * 1024;
    LaneShape shape{3 * kLaneBuffer, kLaneBuffer, 0, 0};
    watch.lanes = &run->lanes;
    start_ordered_lanes(run->lanes, lanes_wanted(options), shape,
                        sink_of(output));
    bool more = true;
    while (more && !run->lanes.stopped.load()) {
      auto& batch = *static_cast<Batch*>(next_slot(run->lanes));
      offer_tails(*run, batch);
      // After a failed write nothing more is read.
      if (run->lanes.stopped.load()) break;
      more = read_batch(*run, batch);
      put_chunk(run->lanes);
    }
    chunks_done(run->lanes, output);
    stop_ordered_lanes(run->lanes);
    watch.lanes = nullptr;
    free_run(run);
  } else {
    out_of_memory();
  }
  std::set_new_handler(before);
  watch.output = nullptr;
}

}  // namespace tfo
