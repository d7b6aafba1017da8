#ifndef TFO_API_TYPE_NAME_JSON_H
#define TFO_API_TYPE_NAME_JSON_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "config/codec_names.h"

namespace tfo {

// A codec type's unpadded name as a JSON string, its quotes included:
// "\"FR_AMR-WB\"".
struct TypeNameJson {
  std::array<char, kTypeNameWidth + 2> text{};
  std::size_t size = 0;
};

// Whether a name's bytes all stand for themselves in a JSON string:
// printable ASCII other than the quote and the backslash.
constexpr bool plain_in_json(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
}

constexpr TypeNameJson type_name_json(std::string_view padded) {
  std::string_view name = without_padding(padded);
  TypeNameJson json;
  json.text[json.size++] = '"';
  for (char c : name) json.text[json.size++] = c;
  json.text[json.size++] = '"';
  return json;
}

constexpr std::array<TypeNameJson, kCodecTypeCount> type_names_json() {
  std::array<TypeNameJson, kCodecTypeCount> table;
  for (std::size_t type = 0; type < table.size(); ++type) {
    table[type] = type_name_json(kTypeNames[type]);
  }
  return table;
}

// Every codec type's name in JSON form, made when compiling, so that an
// object's side copies it instead of escaping it. A name that needed an
// escape could not be copied so, and stops the build.
inline constexpr std::array<TypeNameJson, kCodecTypeCount> kTypeNamesJson =
    type_names_json();
static_assert(std::all_of(kTypeNames.begin(), kTypeNames.end(), plain_in_json),
              "every codec type's name is copied into JSON as it is");

// The JSON form of a codec type's name, or an empty view for a value that
// is no codec type.
constexpr std::string_view type_name_json_text(int type) {
  if (type < 0 || type >= kCodecTypeCount) return {};
  const TypeNameJson& json = kTypeNamesJson[static_cast<std::size_t>(type)];
  return {json.text.data(), json.size};
}

}  // namespace tfo

#endif
