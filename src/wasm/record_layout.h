#ifndef TFO_WASM_RECORD_LAYOUT_H
#define TFO_WASM_RECORD_LAYOUT_H

// How the engine's answers lie in its memory: every record it hands to its
// host is described here, field by field, with offsets the compiler takes
// from the structs themselves. The host reads the description (as JSON, see
// layout_json) and each record by it, so the two never keep an order of
// fields in step by hand.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tfo {

// A text in the engine's memory; data is null where there is none.
struct Text {
  const char* data = nullptr;
  std::size_t size = 0;
};

inline Text text_of(std::string_view text) {
  return {text.data(), text.size()};
}

// Consecutive records (or Texts), `size` of them.
struct List {
  const void* data = nullptr;
  std::size_t size = 0;
};

// The kind of a field of a record, as engine.js reads it.
enum class LayoutKind : std::uint8_t {
  integer,   // std::int32_t
  optional,  // std::int32_t; negative where there is no value
  flag,      // std::int32_t, 0 or 1
  text,      // Text
  texts,     // List of Text
  record,    // a record of the layout `of`, in place
  records,   // List of records of the layout `of`
  count,     // std::uint64_t: a count of bytes or lines
};

struct RecordLayout;

struct Field {
  std::string_view name;
  LayoutKind kind;
  std::size_t offset;
  const RecordLayout* of = nullptr;  // for record and records
};

struct RecordLayout {
  std::string_view name;
  std::size_t size;
  std::size_t align;
  std::span<const Field> fields;
};

// The bytes a field takes, and what its offset must be a multiple of.
struct Extent {
  std::size_t size;
  std::size_t align;
};

// The layout of `Record`, whose members `fields` names in order.
template <typename Record, std::size_t N>
constexpr RecordLayout layout_of(std::string_view name,
                                 const std::array<Field, N>& fields) {
  return {name, sizeof(Record), alignof(Record), fields};
}

constexpr Extent field_extent(const Field& field) {
  switch (field.kind) {
    case LayoutKind::text:
      return {sizeof(Text), alignof(Text)};
    case LayoutKind::texts:
    case LayoutKind::records:
      return {sizeof(List), alignof(List)};
    case LayoutKind::record:
      return {field.of->size, field.of->align};
    case LayoutKind::count:
      return {sizeof(std::uint64_t), alignof(std::uint64_t)};
    default:
      return {sizeof(std::int32_t), alignof(std::int32_t)};
  }
}

// Whether the fields, in order, cover the whole record and nothing but it:
// each begins where the one before it ends (after the padding its alignment
// asks for), and the last ends where the record does. A member the table
// leaves out, or one whose kind in the table has another size, breaks this;
// kinds of one size (a text and a list) are told apart by what the host
// reads, which the engine's tests hold to the console.
constexpr bool tiles(const RecordLayout& layout) {
  std::size_t end = 0;
  for (const Field& field : layout.fields) {
    if ((field.kind == LayoutKind::record ||
         field.kind == LayoutKind::records) != (field.of != nullptr)) {
      return false;
    }
    Extent extent = field_extent(field);
    std::size_t start = (end + extent.align - 1) / extent.align * extent.align;
    if (field.offset != start) return false;
    end = start + extent.size;
  }
  return (end + layout.align - 1) / layout.align * layout.align == layout.size;
}

// The layouts as one JSON object:
//   {"text": {"size", "data", "length"}, "list": {"size", "data", "length"},
//    "records": {NAME: {"size", "fields": [{"name", "kind", "at", "of"?}]}}}
// with offsets in bytes and the kinds named as LayoutKind's enumerators.
std::string layout_json(std::span<const RecordLayout* const> layouts);

}  // namespace tfo

#endif
