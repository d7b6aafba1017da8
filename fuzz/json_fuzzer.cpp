// Writes arbitrary bytes as a JSON string and reads them back. The string
// must be what the byte-at-a-time writer gives, by every kernel of the
// build, hold no raw control, DEL or byte outside well-formed UTF-8, and
// decode (each \udcXY as the byte 0xXY,
// every other escape and character as UTF-8) to exactly the bytes written.
// Up to a piece's length the bytes also go through tfo-query's object:
// decided as a piece, its text must come back the same way.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "api/case_json.h"
#include "api/decide_piece.h"
#include "api/json_text.h"
#include "io/input.h"
#include "utf8_encode.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

unsigned hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  check(c >= 'a' && c <= 'f');
  return static_cast<unsigned>(c - 'a' + 10);
}

// The bytes of the JSON string that `json` begins with; `json` is moved
// past it.
std::string read_string(std::string_view& json) {
  check(!json.empty() && json[0] == '"');
  json.remove_prefix(1);
  std::string bytes;
  for (;;) {
    check(!json.empty());
    auto c = static_cast<unsigned char>(json[0]);
    if (c == '"') break;
    check(c >= 0x20 && c != 0x7F);
    if (c >= 0x80) {
      std::size_t length = tfo::utf8_sequence_length(json);
      check(length > 0);
      bytes.append(json.substr(0, length));
      json.remove_prefix(length);
      continue;
    }
    json.remove_prefix(1);
    if (c != '\\') {
      bytes += static_cast<char>(c);
      continue;
    }
    check(!json.empty());
    char letter = json[0];
    json.remove_prefix(1);
    constexpr std::string_view kLetters = "\"\\btnfr";
    constexpr std::string_view kBytes = "\"\\\b\t\n\f\r";
    std::size_t at = kLetters.find(letter);
    if (at != std::string_view::npos) {
      bytes += kBytes[at];
      continue;
    }
    check(letter == 'u' && json.size() >= 4);
    unsigned code = 0;
    for (char digit : json.substr(0, 4)) code = code * 16 + hex_value(digit);
    json.remove_prefix(4);
    if (code >= 0xDC80 && code <= 0xDCFF) {
      bytes += static_cast<char>(code - 0xDC00);
    } else {
      check(code < 0xD800 || code > 0xDFFF);
      bytes += tfo::testing::utf8_of(code);
    }
  }
  json.remove_prefix(1);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string plain(tfo::json_string_bound(size), '\0');
  plain.resize(static_cast<std::size_t>(
      tfo::json_string_by_bytes(plain.data(), bytes) - plain.data()));
  for (const tfo::NamedJsonStringKernel& each : tfo::kJsonStringKernels) {
    std::string fast(tfo::json_string_bound(size), '\0');
    fast.resize(static_cast<std::size_t>(each.kernel(fast.data(), bytes) -
                                         fast.data()));
    check(fast == plain);
  }
  // The kernels' ends: every string that the input's last 40 bytes end,
  // each in a buffer of its own size, so that a read past the end is seen.
  for (std::size_t length = 0; length <= 40 && length <= size; ++length) {
    std::vector<char> exact(data + size - length, data + size);
    std::string_view end_bytes(exact.data(), exact.size());
    std::string plain_end(tfo::json_string_bound(length), '\0');
    plain_end.resize(static_cast<std::size_t>(
        tfo::json_string_by_bytes(plain_end.data(), end_bytes) -
        plain_end.data()));
    for (const tfo::NamedJsonStringKernel& each : tfo::kJsonStringKernels) {
      std::string fast(tfo::json_string_bound(length), '\0');
      fast.resize(static_cast<std::size_t>(each.kernel(fast.data(), end_bytes) -
                                           fast.data()));
      check(fast == plain_end);
    }
  }
  std::string_view json = plain;
  check(read_string(json) == bytes && json.empty());

  if (size <= tfo::kMaxPieceSize) {
    std::string object =
        tfo::case_json(bytes, tfo::decide_piece(bytes), {1, 1}, nullptr);
    constexpr std::string_view kHead = R"({"line":1,"piece":1,"text":)";
    check(object.starts_with(kHead) && object.ends_with('}'));
    std::string_view rest = object;
    rest.remove_prefix(kHead.size());
    check(read_string(rest) == bytes);
  }
  return 0;
}
