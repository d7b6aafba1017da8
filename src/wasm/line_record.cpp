/*
 * Turns one typed line into a record that a host reads through the field table below. The texts
 * are moved into the answer first and the record is built over them, so it holds only while that
 * answer stays unchanged.
 */
#include "wasm/line_record.h"

#include <array>
#include <cstddef>

#include "wasm/typed_line.h"

namespace tfo {

using enum LayoutKind;

constexpr std::array kLineRecordFields = {
    Field{"command", text, offsetof(LineRecord, command)},
    Field{"reply", text, offsetof(LineRecord, reply)},
    Field{"pieces", integer, offsetof(LineRecord, pieces)},
    Field{"firstPiece", text, offsetof(LineRecord, firstPiece)},
    Field{"fields", texts, offsetof(LineRecord, fields)},
};

constexpr RecordLayout kLineLayout =
    layout_of<LineRecord>("line", kLineRecordFields);

static_assert(tiles(kLineLayout));

namespace {

std::string_view command_name(char command) {
  switch (command) {
    case ';':
      return "comment";
    case 'h':
      return "help";
    case 'e':
      return "exit";
    default:
      // Any other character counts as no command, and read_into then leaves the record's text
      // empty.
      return {};
  }
}

}  // namespace

void read_into(LineAnswer& answer, std::string_view line) {
  TypedLine typed = read_typed_line(line);
  answer.reply = std::move(typed.reply);
  answer.first_piece = std::move(typed.first_piece);
  answer.fields = std::move(typed.fields);
  answer.field_texts.clear();
  for (const std::string& field : answer.fields) {
    answer.field_texts.push_back(text_of(field));
  }
  std::string_view name = command_name(typed.command);
  // Comes after the moves, because a short string may keep its bytes inside the string object,
  // where a move does not carry their address along.
  answer.record = {name.empty() ? Text{} : text_of(name),
                   text_of(answer.reply),
                   typed.pieces,
                   text_of(answer.first_piece),
                   {answer.field_texts.data(), answer.field_texts.size()}};
}

}  // namespace tfo
