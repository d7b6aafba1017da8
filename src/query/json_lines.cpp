#include "query/json_lines.h"

#include <algorithm>
#include <memory>
#include <string>

#include "api/case_json.h"
#include "api/decide_piece.h"
#include "api/decided_tail.h"
#include "api/json_text.h"
#include "config/line_parser.h"
#include "config/line_scanner.h"
#include "query/case_memo.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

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

// The JSON tail of the accepted configuration that `context` and `shape`
// hold: the memo's, else decided and offered to the memo.
std::string_view tail_of(CaseMemo& memo, const CaseKey& key,
                         DecisionContext& context, const LineShape& shape,
                         TailScratch& scratch) {
  std::uint32_t hash = case_hash(key);
  if (const std::string* tail = remembered_tail(memo, key, hash)) return *tail;
  std::string_view tail = decided_tail(context, shape, scratch);
  remember_tail(memo, key, hash, tail);
  return tail;
}

}  // namespace

void write_json_lines(Input& input, Output& output,
                      const JsonLinesOptions& options) {
  Piece piece;
  LineOrigin origin;
  auto memo = std::make_unique<CaseMemo>();
  TailScratch scratch = tail_scratch();
  while (read_piece(input, output, piece) && out_error(output) == 0) {
    std::string_view text = piece.view();
    std::string_view whole = text;
    LineOrigin here = origin;
    // A piece without a newline is followed by the rest of its line.
    if (text.ends_with('\n')) {
      text.remove_suffix(1);
      ++origin.line;
      origin.piece = 1;
    } else {
      ++origin.piece;
    }
    char command = line_command(text);
    if (command == 'e') break;
    if (command == ';' || command == 'h') continue;
    // Parsed afresh, as decide_piece parses it.
    DecisionContext context;
    LineShape shape;
    if (!options.suggestions &&
        parse_configuration_line(whole, context, &shape).empty()) {
      write_remembered(
          output, text, here,
          tail_of(*memo, case_key(context, shape), context, shape, scratch));
      continue;
    }
    CaseResult result = decide_piece(whole);
    Suggestions suggestions;
    if (options.suggestions) suggestions = suggest(text, options.limit);
    write_object(output, text, result, here,
                 options.suggestions ? &suggestions : nullptr);
  }
}

}  // namespace tfo
