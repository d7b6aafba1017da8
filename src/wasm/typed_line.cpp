#include "wasm/typed_line.h"

#include <cstddef>
#include <memory>
#include <span>

#include "api/memory_sink.h"
#include "config/line_scanner.h"
#include "dialogue/dialogue.h"
#include "dialogue/help_text.h"
#include "io/input.h"

namespace tfo {
namespace {

std::vector<std::string> fields_of(std::string_view piece) {
  std::vector<std::string> texts;
  LineFields fields;
  Form form = scan_line_form(piece, fields);
  std::span<const FieldKind> kinds = line_form_kinds(form);
  for (std::size_t at = 0; at < kinds.size(); ++at) {
    switch (kinds[at]) {
      case FieldKind::text:
        texts.emplace_back(std::string_view(fields[at].text));
        break;
      case FieldKind::number:
        texts.push_back(std::to_string(fields[at].number));
        break;
      case FieldKind::character:
        texts.emplace_back(1, fields[at].character);
        break;
    }
  }
  return texts;
}

}  // namespace

TypedLine read_typed_line(std::string_view line) {
  TypedLine typed;
  // The line and its newline through the console's reader.
  std::string text(line);
  text += '\n';
  std::string_view rest = text;
  auto input = std::make_unique<Input>();
  input->source = memory_input(rest);
  MemoryStreams streams;
  std::unique_ptr<Output> output = memory_output(streams);
  Piece piece;
  while (read_piece(*input, *output, piece)) {
    if (typed.pieces == 0) typed.first_piece = piece.view();
    ++typed.pieces;
  }
  // A comment switches the echo on: the console writes it back, and every
  // piece and line after it. Help and exit answer as at the prompt.
  typed.command = line_command(typed.first_piece);
  if (typed.command == ';') write_out(*output, typed.first_piece);
  if (typed.command == 'h') print_help(*output);
  if (typed.command == 'e') {
    write_exit_reply(*output);
    write_exit_banner(*output);
  }
  flush_output(*output);
  typed.reply = std::move(streams.out);
  if (typed.command == 0) typed.fields = fields_of(typed.first_piece);
  return typed;
}

}  // namespace tfo
