#include "query/json_lines.h"

#include "api/case_json.h"
#include "api/decide_piece.h"
#include "config/line_scanner.h"
#include "tfo/tfo.h"

namespace tfo {
namespace {

// The object and its newline, put together where the writer holds its
// bytes; one too large for the writer's buffer goes through a string.
void write_object(Output& output, std::string_view text,
                  const CaseResult& result, LineOrigin origin,
                  const Suggestions* suggestions) {
  std::size_t bound = case_json_bound(text, result, suggestions) + 1;
  if (!has_room(output, Stream::out, bound)) flush_output(output);
  if (!has_room(output, Stream::out, bound)) {
    write_out(output, case_json(text, result, origin, suggestions) + '\n');
    return;
  }
  char* end =
      write_case_json(held_end(output), text, result, origin, suggestions);
  *end++ = '\n';
  held_up_to(output, end);
}

}  // namespace

void write_json_lines(Input& input, Output& output,
                      const JsonLinesOptions& options) {
  Piece piece;
  LineOrigin origin;
  while (read_piece(input, output, piece) && output.error == 0) {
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
    CaseResult result = decide_piece(whole);
    Suggestions suggestions;
    if (options.suggestions) suggestions = suggest(text, options.limit);
    write_object(output, text, result, here,
                 options.suggestions ? &suggestions : nullptr);
  }
}

}  // namespace tfo
