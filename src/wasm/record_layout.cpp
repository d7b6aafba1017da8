/*
 * Writes record layouts as JSON, giving the host the byte offset of each field. layout_json puts
 * the shapes of Text and List first, then the layouts it is passed, keyed by name. The helpers
 * append to its one string and leave the commas around their output to the caller.
 */
#include "wasm/record_layout.h"

#include <array>
#include <cstddef>

#include "api/json_text.h"

namespace tfo {
namespace {

// Indexed by LayoutKind's value, so the order must be that of the enumerators; a kind past the
// last name makes at() throw.
constexpr std::array<std::string_view, 8> kKindNames = {
    "integer", "optional", "flag",    "text",
    "texts",   "record",   "records", "count"};

// A member's name and its colon.
void append_key(std::string& json, std::string_view name) {
  append_json_string(json, name);
  json += ':';
}

void append_number(std::string& json, std::string_view name,
                   std::size_t value) {
  append_key(json, name);
  json += std::to_string(value);
}

void append_name(std::string& json, std::string_view name,
                 std::string_view value) {
  append_key(json, name);
  append_json_string(json, value);
}

// With 4-byte pointers and sizes a Text gives {"size":8,"data":0,"length":4}: "length" is the
// offset of the member holding the length.
void append_pair(std::string& json, std::string_view name, std::size_t size,
                 std::size_t data, std::size_t length) {
  append_key(json, name);
  json += '{';
  append_number(json, "size", size);
  json += ',';
  append_number(json, "data", data);
  json += ',';
  append_number(json, "length", length);
  json += '}';
}

void append_field(std::string& json, const Field& field) {
  json += '{';
  append_name(json, "name", field.name);
  json += ',';
  append_name(json, "kind",
              kKindNames.at(static_cast<std::size_t>(field.kind)));
  json += ',';
  append_number(json, "at", field.offset);
  // Only the name is written; the nested layout's own fields appear only if the caller passes that
  // layout too.
  if (field.of != nullptr) {
    json += ',';
    append_name(json, "of", field.of->name);
  }
  json += '}';
}

}  // namespace

std::string layout_json(std::span<const RecordLayout* const> layouts) {
  std::string json = "{";
  append_pair(json, "text", sizeof(Text), offsetof(Text, data),
              offsetof(Text, size));
  json += ',';
  append_pair(json, "list", sizeof(List), offsetof(List, data),
              offsetof(List, size));
  json += ",\"records\":{";
  bool first = true;
  for (const RecordLayout* layout : layouts) {
    if (!first) json += ',';
    first = false;
    append_key(json, layout->name);
    json += '{';
    append_number(json, "size", layout->size);
    json += ",\"fields\":[";
    for (std::size_t i = 0; i < layout->fields.size(); ++i) {
      if (i > 0) json += ',';
      append_field(json, layout->fields[i]);
    }
    json += "]}";
  }
  json += "}}";
  return json;
}

}  // namespace tfo
