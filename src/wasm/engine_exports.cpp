// The C interface of tfo_engine.wasm, which web/src/engine.js wraps. Texts
// cross it as a pointer into the module's memory and a size; records as
// wasm/record_layout.h describes them, which the host reads from
// tfo_layout first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "api/batch_summary.h"
#include "dialogue/dialogue.h"
#include "dialogue/dialogue_parts.h"
#include "io/input.h"
#include "io/input_tally.h"
#include "io/output.h"
#include "query/run_query.h"
#include "tfo/tfo.h"
#include "wasm/case_record.h"
#include "wasm/catalogue.h"
#include "wasm/engine_abi.h"
#include "wasm/line_record.h"
#include "wasm/part_record.h"
#include "wasm/record_layout.h"
#include "wasm/suggestion_record.h"

extern "C" {
// The host's side of a session: it hands the dialogue up to `capacity` bytes
// of the input (0 at its end) and takes what the dialogue writes, 1 standard
// output and 2 standard error, answering 0 or an errno value.
TFO_WASM_IMPORT("read")
long tfo_host_read(char* buffer, std::size_t capacity);
TFO_WASM_IMPORT("write")
int tfo_host_write(int stream, const char* data, std::size_t size);

}  // extern "C"

namespace {

// The reader and the writer of a run on the host's streams, and the count
// of what the host handed the reader. Both block buffers are large; each run
// has its own, so that a host may decide cases while it hands a run its
// input.
struct HostStreams {
  std::unique_ptr<tfo::Input> input = std::make_unique<tfo::Input>();
  std::unique_ptr<tfo::Output> output = std::make_unique<tfo::Output>();
  std::unique_ptr<tfo::InputTally> tally = std::make_unique<tfo::InputTally>();
};

HostStreams host_streams() {
  HostStreams streams;
  streams.tally->inner =
      tfo::InputSource{[](void*, char* buffer, std::size_t capacity) {
                         return tfo_host_read(buffer, capacity);
                       },
                       nullptr};
  streams.input->source = tfo::tallied(*streams.tally);
  tfo::set_sink(
      *streams.output,
      tfo::OutputSink{
          [](void*, tfo::Stream stream, const char* data, std::size_t size) {
            return tfo_host_write(static_cast<int>(stream), data, size);
          },
          nullptr});
  return streams;
}

// A record of one JSON text: the catalogue, and the summary of a batch.
struct JsonRecord {
  tfo::Text json;
};

constexpr std::array kJsonFields = {
    tfo::Field{"json", tfo::LayoutKind::text, offsetof(JsonRecord, json)},
};
constexpr tfo::RecordLayout kCatalogueLayout =
    tfo::layout_of<JsonRecord>("catalogue", kJsonFields);
constexpr tfo::RecordLayout kSummaryLayout =
    tfo::layout_of<JsonRecord>("summary", kJsonFields);
static_assert(tiles(kCatalogueLayout) && tiles(kSummaryLayout));

constexpr std::array kLayouts = {
    &tfo::kCaseLayout,       &tfo::kSideLayout, &tfo::kSuggestionsLayout,
    &tfo::kSuggestionLayout, &tfo::kLineLayout, &kCatalogueLayout,
    &tfo::kPartEndLayout,    &kSummaryLayout};

// The last answers stay here until the next call, while the host copies
// them.
tfo::CaseAnswer last_case;
tfo::SuggestionsAnswer last_suggestions;
tfo::LineAnswer last_line;
tfo::PartEndRecord last_part_end;

// The summary being fed, from tfo_summary_start to tfo_summary_end, and
// its JSON, which stays until the next summary ends.
std::unique_ptr<tfo::BatchSummary> summary;
std::string summary_text_json;
JsonRecord last_summary;

}  // namespace

extern "C" {

// Room in the module's memory for the host's bytes.
TFO_WASM_EXPORT("tfo_alloc")
void* tfo_alloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

TFO_WASM_EXPORT("tfo_free")
void tfo_free(void* data) { std::free(data); }

// The layouts of the records the other exports return, as JSON text ending
// in a NUL: the one thing the host reads without a layout.
TFO_WASM_EXPORT("tfo_layout")
const char* tfo_layout() {
  static const std::string json = tfo::layout_json(kLayouts);
  return json.c_str();
}

// Decides one configuration line; the record (layout "case") holds until the
// next call.
TFO_WASM_EXPORT("tfo_decide_case")
const tfo::CaseRecord* tfo_decide_case(const char* line, std::size_t size) {
  tfo::decide_into(last_case, {line, size});
  return &last_case.record;
}

// Decides one piece as the console's reader hands it to the parser, its
// newline included where it has one: the first piece of a line longer than
// the console takes at once. The record (layout "case") holds until the next
// call.
TFO_WASM_EXPORT("tfo_decide_piece")
const tfo::CaseRecord* tfo_decide_piece(const char* piece, std::size_t size) {
  tfo::decide_piece_into(last_case, {piece, size});
  return &last_case.record;
}

// What the console makes of a line typed at its prompt: a command and its
// reply, or a configuration line and its pieces; the record (layout "line")
// holds until the next call.
TFO_WASM_EXPORT("tfo_read_line")
const tfo::LineRecord* tfo_read_line(const char* line, std::size_t size) {
  tfo::read_into(last_line, {line, size});
  return &last_line.record;
}

// The suggestions for one configuration line, at most `limit` (0: the
// library's default); the record (layout "suggestions") holds until the next
// call.
TFO_WASM_EXPORT("tfo_suggest")
const tfo::SuggestionsRecord* tfo_suggest(const char* line, std::size_t size,
                                          std::size_t limit) {
  tfo::suggest_into(last_suggestions, {line, size},
                    limit == 0 ? tfo::kDefaultSuggestions : limit);
  return &last_suggestions.record;
}

// Where the first line that begins inside the bytes begins (the offset just
// after the first line feed of their first 64 KiB), or -1: a place where a
// part of the batch's input may begin.
TFO_WASM_EXPORT("tfo_next_line_start")
std::int32_t tfo_next_line_start(const char* bytes, std::size_t size) {
  return static_cast<std::int32_t>(tfo::next_line_start({bytes, size}));
}

// Runs the dialogue on the host's input, a part of the batch's input begun
// at a line's start, through the host's streams: the help text first where
// it `opens` the input, the exit banner last where it `closes` it, the echo
// as the parts before it leave it (the whole input is the part that opens
// and closes it). Its end (layout "part_end") holds until the next call:
// where an exit command ended the dialogue, the rest of the input is read
// only to count the lines never read.
TFO_WASM_EXPORT("tfo_run_part")
const tfo::PartEndRecord* tfo_run_part(std::int32_t opens, std::int32_t closes,
                                       std::int32_t echo) {
  HostStreams streams = host_streams();
  tfo::DialoguePartEnd end = tfo::run_dialogue_part(
      *streams.input, *streams.output,
      tfo::DialoguePart{opens != 0, closes != 0, echo != 0 ? 1 : 0});
  tfo::InputStop stop = tfo::stop_of(*streams.input, *streams.tally);
  last_part_end = {end.status,      end.echo_input,    end.exited ? 1 : 0,
                   stop.lines_read, stop.lines_unread, stop.bytes_unread};
  return &last_part_end;
}

// Runs `tfo-query json` on the host's input, through the host's streams:
// one JSON object a line for each configuration line; returns the exit
// status.
TFO_WASM_EXPORT("tfo_json_lines")
std::int32_t tfo_json_lines() {
  HostStreams streams = host_streams();
  constexpr std::array<std::string_view, 1> kArgs = {"json"};
  return tfo::run_query(kArgs, "", *streams.input, *streams.output);
}

// Begins the summary of one file of cases, `name` ("-" for standard input);
// a summary begun before and not ended is dropped.
TFO_WASM_EXPORT("tfo_summary_start")
void tfo_summary_start(const char* name, std::size_t size) {
  summary = std::make_unique<tfo::BatchSummary>();
  tfo::summary_start_file(*summary, {name, size});
}

// Feeds the summary the file's next bytes, cut anywhere: the same bytes,
// part by part, that the batch's run reads.
TFO_WASM_EXPORT("tfo_summary_feed")
void tfo_summary_feed(const char* bytes, std::size_t size) {
  if (summary) tfo::summary_feed(*summary, {bytes, size});
}

// Ends the file and the summary (the changes that help most over its
// cases); the record (layout "summary") holds its JSON object until the
// next summary ends. Without a summary begun, that of an empty input named
// "-".
TFO_WASM_EXPORT("tfo_summary_end")
const JsonRecord* tfo_summary_end() {
  if (!summary) tfo_summary_start("-", 1);
  tfo::summary_end_file(*summary);
  tfo::summary_finish(*summary);
  summary_text_json = tfo::summary_json(*summary);
  summary.reset();
  last_summary = {tfo::text_of(summary_text_json)};
  return &last_summary;
}

// The types, their preferred configurations and the mode names, as JSON
// (layout "catalogue").
TFO_WASM_EXPORT("tfo_catalogue")
const JsonRecord* tfo_catalogue() {
  static const std::string json = tfo::catalogue_json();
  static const JsonRecord record = {{json.data(), json.size()}};
  return &record;
}

}  // extern "C"
