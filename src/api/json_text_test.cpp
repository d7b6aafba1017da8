#include "api/json_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "utf8_encode.h"

namespace tfo {
namespace {

std::string json_of(std::string_view bytes) {
  std::string json;
  append_json_string(json, bytes);
  return json;
}

struct EscapeRow {
  const char* name;
  std::string bytes;
  std::string json;
};

const EscapeRow kEscapeRows[] = {
    {"plain", "FR_AMR 12 HR_AMR 10", R"("FR_AMR 12 HR_AMR 10")"},
    {"empty", "", R"("")"},
    {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
    {"short escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
    {"NUL, BEL, unit separator", std::string("\0\a\x1f", 3),
     R"("\u0000\u0007\u001f")"},
    {"DEL", "x\x7fy", R"("x\u007fy")"},
    {"two-byte letter", "\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},
    {"C1 control", "\xc2\x85", R"("\u0085")"},
    {"first printable above C1", "\xc2\xa0", "\"\xc2\xa0\""},
    {"line and paragraph separators", "\xe2\x80\xa8\xe2\x80\xa9",
     R"("\u2028\u2029")"},
    {"arrow and minus", "3 \xe2\x86\x92 10 \xe2\x88\x92",
     "\"3 \xe2\x86\x92 10 \xe2\x88\x92\""},
    {"four-byte sequence", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
    {"highest code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
    {"lone high bytes", "\x80\xff", R"("\udc80\udcff")"},
    {"overlong slash", "\xc0\xaf", R"("\udcc0\udcaf")"},
    {"overlong three bytes", "\xe0\x80\xaf", R"("\udce0\udc80\udcaf")"},
    {"encoded surrogate", "\xed\xa0\x80", R"("\udced\udca0\udc80")"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},
    {"cut at the end", "a\xe2\x82", R"("a\udce2\udc82")"},
    {"cut before a letter", "\xe2\x82x", R"("\udce2\udc82x")"},
    {"lead before a whole sequence", "\xe2\xe2\x82\xac",
     "\"\\udce2\xe2\x82\xac\""},
};

TEST(JsonTextTest, EscapesEveryKindOfByte) {
  for (const EscapeRow& row : kEscapeRows) {
    EXPECT_EQ(json_of(row.bytes), row.json) << row.name;
  }
}

// Every kernel of the build against the bytes one by one.
TEST(JsonTextTest, EveryKernelAgreesWithTheBytes) {
  // Strings of bytes that stand for themselves with one of every kind
  // among them, at every offset and length around a word and a block of
  // sixteen.
  constexpr char kKinds[] =
      "\0\x1f \"\\~\x7f\x80\xc3\xa9\xe2\x80\xa8\xf0\x9f\x98\x80\xff";
  const std::string kinds(kKinds, sizeof kKinds - 1);
  std::uint32_t seed = 62;
  std::string bytes;
  std::string fast(json_string_bound(70), '\0');
  std::string plain(json_string_bound(70), '\0');
  for (int round = 0; round < 20000; ++round) {
    bytes.clear();
    std::size_t size = round % 71;
    for (std::size_t i = 0; i < size; ++i) {
      seed = seed * 1664525u + 1013904223u;
      bool odd = (seed >> 28) < 3;
      bytes += odd ? kinds[(seed >> 8) % kinds.size()]
                   : static_cast<char>('A' + (seed >> 8) % 26);
    }
    char* plain_end = json_string_by_bytes(plain.data(), bytes);
    std::string_view expected(plain.data(), plain_end - plain.data());
    for (const NamedJsonStringKernel& each : kJsonStringKernels) {
      char* fast_end = each.kernel(fast.data(), bytes);
      ASSERT_EQ(std::string_view(fast.data(), fast_end - fast.data()), expected)
          << each.name << ", round " << round;
    }
    char* built_end = write_json_string(fast.data(), bytes);
    ASSERT_EQ(std::string_view(fast.data(), built_end - fast.data()), expected)
        << "the build's kernel, round " << round;
  }
}

TEST(JsonTextTest, EveryKernelAgreesAtEveryLengthAndPlace) {
  // Strings of 0 to 40 plain bytes, around the ends of a word and of one
  // and two blocks of sixteen, alone and with one byte or sequence of each
  // kind at every place, the ones that the string's end cuts off included.
  const std::vector<std::string> odd = {"\"",           "\\",
                                        "\x01",         "\x7f",
                                        "\xff",         "\xc3\xa9",
                                        "\xc2\x85",     "\xe2\x80\xa8",
                                        "\xe2\x82\xac", "\xf0\x9f\x98\x80"};
  std::string fast(json_string_bound(48), '\0');
  std::string plain(json_string_bound(48), '\0');
  auto expect_agreeing = [&](const std::string& bytes) {
    char* plain_end = json_string_by_bytes(plain.data(), bytes);
    std::string_view expected(plain.data(), plain_end - plain.data());
    for (const NamedJsonStringKernel& each : kJsonStringKernels) {
      // Exactly the string's bytes, so that a sanitizer sees a read past
      // its end.
      std::vector<char> exact(bytes.begin(), bytes.end());
      char* fast_end = each.kernel(fast.data(), {exact.data(), exact.size()});
      ASSERT_EQ(std::string_view(fast.data(), fast_end - fast.data()), expected)
          << each.name << ", " << bytes.size() << " bytes";
    }
  };
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string bytes(size, 'a');
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>('a' + i % 26);
    expect_agreeing(bytes);
    for (const std::string& each : odd) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string placed = bytes;
        placed.replace(at, std::min(each.size(), size - at), each, 0,
                       std::min(each.size(), size - at));
        expect_agreeing(placed);
      }
    }
  }
}

TEST(JsonTextTest, AppendsAfterWhatIsThere) {
  std::string json = "{\"text\":";
  append_json_string(json, "a\nb");
  EXPECT_EQ(json, R"({"text":"a\nb")");
}

// The reference for utf8_sequence_length: a sequence is well-formed when
// the bits its lead byte announces give a code point, not a surrogate nor
// above U+10FFFF, whose shortest encoding is exactly those bytes.
std::size_t reference_length(std::string_view bytes) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = lead < 0x80   ? 1
                       : lead < 0xC0 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF8 ? 4
                                     : 0;
  if (length == 0 || bytes.size() < length) return 0;
  unsigned code = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if ((byte & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte & 0x3F);
  }
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return testing::utf8_of(code) == bytes.substr(0, length) ? length : 0;
}

TEST(JsonTextTest, SequenceLengthsAgreeWithEncodingEveryByteString) {
  // All strings of two bytes, all of three with a lead from 0xE0 up, and
  // four-byte ones with every lead and second byte and the bounds of the
  // continuation range after them.
  std::string bytes(2, '\0');
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) {
      bytes = {static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(utf8_sequence_length(bytes), reference_length(bytes))
          << std::hex << a << ' ' << b;
      if (a < 0xE0) continue;
      for (unsigned c = 0; c < 256; ++c) {
        std::string three = bytes + static_cast<char>(c);
        ASSERT_EQ(utf8_sequence_length(three), reference_length(three))
            << std::hex << a << ' ' << b << ' ' << c;
        if (a < 0xF0 || (c != 0x7F && c != 0x80 && c != 0xBF && c != 0xC0)) {
          continue;
        }
        for (unsigned d : {0x7Fu, 0x80u, 0xBFu, 0xC0u}) {
          std::string four = three + static_cast<char>(d);
          ASSERT_EQ(utf8_sequence_length(four), reference_length(four))
              << std::hex << a << ' ' << b << ' ' << c << ' ' << d;
        }
      }
    }
  }
}

TEST(JsonTextTest, EveryCodePointIsOneSequence) {
  for (unsigned code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    std::string bytes = testing::utf8_of(code);
    ASSERT_EQ(utf8_sequence_length(bytes), bytes.size()) << std::hex << code;
  }
}

}  // namespace
}  // namespace tfo
