#include "config/line_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tfo {
namespace {

// The helpers below scan from `p`, never beyond `end`, and return where they
// stopped.

// Lines laid out in columns carry runs of blanks; they are passed over
// eight bytes at a time, where the lowest byte that is not a blank ends the
// run (in a little-endian word, its lowest non-zero byte after removing the
// blanks). Other white space is looked at byte by byte.
const char* skip_white(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    while (end - p >= static_cast<std::ptrdiff_t>(sizeof kEightBlanks)) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, p, sizeof eight);
      std::uint64_t not_blank = eight ^ kEightBlanks;
      if (not_blank != 0) {
        p += std::countr_zero(not_blank) / 8;
        break;
      }
      p += sizeof eight;
    }
  }
  while (p != end && is_white(*p)) ++p;
  return p;
}

// Tokens are passed over eight bytes at a time while none of the eight can
// be white space. Read as a little-endian word, the eight bytes give their
// first byte below 0x21 as the lowest marked bit (a borrow may mark bytes
// above it, never below). Only that byte is tested exactly; a control
// character there belongs to the token and the scan goes on after it.
const char* skip_token(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    while (end - p >= static_cast<std::ptrdiff_t>(sizeof kOnes)) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, p, sizeof eight);
      std::uint64_t low = (eight - 0x21 * kOnes) & ~eight & kHighBits;
      if (low == 0) {
        p += sizeof eight;
        continue;
      }
      p += std::countr_zero(low) / 8;
      if (is_white(*p)) return p;
      ++p;
    }
  }
  while (p != end && !is_white(*p)) ++p;
  return p;
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns nullptr when no number starts at `p`.
const char* scan_number(const char* p, const char* end, std::int32_t& number) {
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || !is_digit(*p)) return nullptr;
  // Accumulate the magnitude, saturating one past the largest magnitude that
  // either bound needs.
  constexpr std::int64_t kLimit =
      -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
  std::int64_t magnitude = 0;
  for (; p != end && is_digit(*p); ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) {
    value = std::numeric_limits<std::int32_t>::max();
  }
  number = static_cast<std::int32_t>(value);
  return p;
}

}  // namespace

std::string_view first_token(std::string_view line) {
  const char* end = line.data() + line.size();
  const char* token = skip_white(line.data(), end);
  return {token, static_cast<std::size_t>(skip_token(token, end) - token)};
}

char line_command(std::string_view line) {
  const char* end = line.data() + line.size();
  const char* p = skip_white(line.data(), end);
  if (p == end || (*p != ';' && *p != 'e' && *p != 'h')) return 0;
  return p + 1 == end || is_white(p[1]) ? *p : '\0';
}

int scan_fields(std::string_view line, std::span<const FieldKind> pattern,
                std::span<ScannedField> fields) {
  const char* p = line.data();
  const char* end = p + line.size();
  int filled = 0;
  for (std::size_t i = 0; i < pattern.size() && i < fields.size(); ++i) {
    p = skip_white(p, end);
    ScannedField& field = fields[i];
    switch (pattern[i]) {
      case FieldKind::text: {
        const char* token_end = skip_token(p, end);
        if (token_end == p) return filled;
        field.text =
            std::string_view(p, static_cast<std::size_t>(token_end - p));
        p = token_end;
        break;
      }
      case FieldKind::number:
        p = scan_number(p, end, field.number);
        if (p == nullptr) return filled;
        break;
      case FieldKind::character:
        if (p == end) return filled;
        field.character = *p++;
        break;
    }
    ++filled;
  }
  return filled;
}

namespace {

using enum FieldKind;

// The three line forms, tried in this order.
constexpr std::array kBothByNumber = {text, number, text, number};
constexpr std::array kDistantExplicit = {text, number, text,     text,
                                         text, number, character};
constexpr std::array kBothExplicit = {text, text, text, number, character,
                                      text, text, text, number, character};

// Forms 1 and 2 begin with the same three fields: local type and number,
// distant type.
constexpr std::size_t kSharedFields = 3;
constexpr auto kDistantSide =
    std::span(kDistantExplicit).subspan<kSharedFields>();
// Form 3 shares only the local type name with form 1.
constexpr auto kAfterLocalType = std::span(kBothExplicit).subspan<1>();

constexpr int size_of(std::span<const FieldKind> pattern) {
  return static_cast<int>(pattern.size());
}

// The part of the line after `token`, a text field scanned from it.
std::string_view after(std::string_view line, std::string_view token) {
  line.remove_prefix(static_cast<std::size_t>(token.data() - line.data()) +
                     token.size());
  return line;
}

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The tokens of a plain line of fewer than 256 bytes: where each of the
// first kLineFields begins, and where it ends.
struct PlainTokens {
  const char* line;
  std::size_t count = 0;
  // begin of token i at 2i, its end at 2i + 1; room for the boundaries of a
  // whole word beyond those of kLineFields tokens.
  std::uint8_t at[2 * kLineFields + 64];

  std::string_view token(std::size_t i) const {
    return {line + at[2 * i],
            static_cast<std::size_t>(at[2 * i + 1] - at[2 * i])};
  }
  std::size_t size(std::size_t i) const {
    return static_cast<std::size_t>(at[2 * i + 1] - at[2 * i]);
  }
  char first(std::size_t i) const { return line[at[2 * i]]; }
};

// Eight bytes read as a little-endian word, the first in the lowest byte.
std::uint64_t word_at(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of each byte of `word` that no plain line holds: from 0x7F
// up (the byte's high bit, or that of the byte plus one), and below the
// blank (tabs among them, which the caller looks at again). Only a byte
// whose high bit is set carries into the next one.
constexpr std::uint64_t odd_bytes(std::uint64_t word) {
  return (word | (word + kOnes) | ~(word + 0x60 * kOnes)) & kHighBits;
}

// One bit per byte of a word without odd bytes, set for the bytes of tokens
// (from 0x21 up): their high bits, gathered into the lowest byte.
constexpr std::uint64_t token_bits(std::uint64_t word) {
  return ((word + 0x5F * kOnes) & kHighBits) * 0x0002040810204081 >> 56;
}

// Whether the line holds odd bytes that are not tabs.
bool holds_odd_bytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte >= 0x7F;
  });
}

#if defined(__SSE2__)

// Sixteen bytes at a time: a bit for each byte of a token (above the blank,
// signed), and a byte of ones for each odd byte. Adding one takes 0x7F and
// the bytes from 0x80 up to the signed values below 1, and those below the
// blank to 1 to 0x20, so that one signed comparison finds them all.
struct SixteenBits {
  unsigned token;
  __m128i odd;
};

SixteenBits sixteen_bits(const char* bytes) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i plus_one = _mm_add_epi8(v, _mm_set1_epi8(1));
  __m128i odd = _mm_cmplt_epi8(plus_one, _mm_set1_epi8(0x21));
  return {static_cast<unsigned>(
              _mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x20)))),
          odd};
}

bool sixteen_bytes_at_a_time(std::string_view text, TokenMask& mask) {
  constexpr std::size_t kChunk = 16;
  std::size_t size = text.size();
  if (size < kChunk) return plain_token_mask_by_words(text, mask);
  // Cleared by two stores of sixteen bytes, not by a string instruction.
  static_assert(sizeof mask == 2 * sizeof(__m128i));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(mask.data()),
                   _mm_setzero_si128());
  _mm_storeu_si128(reinterpret_cast<__m128i*>(mask.data() + 2),
                   _mm_setzero_si128());
  __m128i odd = _mm_setzero_si128();
  std::size_t at = 0;
  for (; at + kChunk <= size; at += kChunk) {
    SixteenBits bits = sixteen_bits(text.data() + at);
    odd = _mm_or_si128(odd, bits.odd);
    mask[at / 64] |= std::uint64_t{bits.token} << (at % 64);
  }
  if (std::size_t rest = size - at; rest > 0) {
    // The sixteen bytes that end with the line, of which the last `rest`
    // are new.
    SixteenBits bits = sixteen_bits(text.data() + size - kChunk);
    odd = _mm_or_si128(odd, bits.odd);
    mask[at / 64] |= std::uint64_t{bits.token >> (kChunk - rest)} << (at % 64);
  }
  return _mm_movemask_epi8(odd) == 0 || !holds_odd_bytes(text);
}

#endif

}  // namespace

bool plain_token_mask_by_words(std::string_view text, TokenMask& mask) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::size_t size = text.size();
  mask = {};
  std::uint64_t odd = 0;
  std::size_t at = 0;
  for (; at + kWord <= size; at += kWord) {
    std::uint64_t word = word_at(text.data() + at);
    odd |= odd_bytes(word);
    mask[at / 64] |= token_bits(word) << (at % 64);
  }
  if (std::size_t rest = size - at; rest > 0) {
    // The last bytes, taken from the word that ends with the line where it
    // has that many, blanks after them.
    std::uint64_t word = 0;
    if (size >= kWord) {
      word = word_at(text.data() + size - kWord) >> (8 * (kWord - rest));
    } else {
      std::memcpy(&word, text.data(), rest);
    }
    word |= ' ' * kOnes << (8 * rest);
    odd |= odd_bytes(word);
    mask[at / 64] |= token_bits(word) << (at % 64);
  }
  return odd == 0 || !holds_odd_bytes(text);
}

bool plain_token_mask(std::string_view text, TokenMask& mask) {
#if defined(__SSE2__)
  return sixteen_bytes_at_a_time(text, mask);
#else
  return plain_token_mask_by_words(text, mask);
#endif
}

namespace {

// Finds the tokens of `line`. Returns false for any byte that is neither
// printable ASCII nor a blank or tab (a newline at the end aside), and for
// lines of 256 bytes and more.
bool find_plain_tokens(std::string_view line, PlainTokens& tokens) {
  tokens.line = line.data();
  std::size_t size = line.size();
  if (size > 0 && line[size - 1] == '\n') --size;
  if (size >= kMaxPlainLine) return false;
  TokenMask mask;
  if (!plain_token_mask({line.data(), size}, mask)) return false;
  // A token begins and ends where the bit changes.
  std::size_t n = 0;
  std::uint64_t carry = 0;
  for (std::size_t w = 0; w * 64 <= size && n < 2 * kLineFields; ++w) {
    std::uint64_t changes = mask[w] ^ (mask[w] << 1 | carry);
    carry = mask[w] >> 63;
    auto base = static_cast<std::uint8_t>(w * 64);
    for (; changes != 0; changes &= changes - 1) {
      tokens.at[n++] =
          static_cast<std::uint8_t>(base + std::countr_zero(changes));
    }
  }
  tokens.count = std::min(n / 2, kLineFields);
  return true;
}

// Whether a form matches the tokens of a plain line, does not, or is a case
// for scan_fields.
enum class Match { yes, no, undecided };

// The number field of token `i`: it fails where the token is missing or
// does not begin with a digit, and holds the whole token where that has
// only digits. A sign before a digit, digits running into other characters
// and more digits than an int32 surely holds are cases for scan_fields.
Match number_field(const PlainTokens& t, std::size_t i, ScannedField& field) {
  if (i >= t.count) return Match::no;
  const char* digits = t.line + t.at[2 * i];
  std::size_t size = t.size(i);
  auto digit =
      static_cast<unsigned>(static_cast<unsigned char>(digits[0]) - '0');
  if (digit > 9) {
    bool sign = digits[0] == '+' || digits[0] == '-';
    return sign && size > 1 && is_digit(digits[1]) ? Match::undecided
                                                   : Match::no;
  }
  if (size > 9) return Match::undecided;
  auto value = static_cast<std::int32_t>(digit);
  for (std::size_t k = 1; k < size; ++k) {
    digit = static_cast<unsigned>(static_cast<unsigned char>(digits[k]) - '0');
    if (digit > 9) return Match::undecided;
    value = value * 10 + static_cast<std::int32_t>(digit);
  }
  field.number = value;
  return Match::yes;
}

// Each field takes one whole token in the forms below, so they are tried
// token by token, with the outcome of scan_fields: a field fails where its
// token is missing or, for a number, does not begin with one. Forms 1 and 2
// have filled their three shared fields (type, number, type) when the first
// number is whole and a third token follows.

// Form 1 goes on with the distant number.
Match plain_both_by_number(const PlainTokens& t, Match local_number,
                           LineFields& fields) {
  if (local_number != Match::yes || t.count < kSharedFields) return Match::no;
  Match match = number_field(t, 3, fields[3]);
  if (match == Match::yes) {
    fields[0].text = t.token(0);
    fields[2].text = t.token(2);
  }
  return match;
}

// Form 2 goes on with ACS, SCS, MACS and OM, the last field, of which only
// the first character counts.
Match plain_distant_explicit(const PlainTokens& t, Match local_number,
                             LineFields& fields) {
  if (local_number != Match::yes || t.count < kSharedFields) return Match::no;
  Match macs = number_field(t, 5, fields[5]);
  if (macs != Match::yes) return macs;
  if (t.count < 7) return Match::no;
  for (std::size_t i : {0, 2, 3, 4}) fields[i].text = t.token(i);
  fields[6].character = t.first(6);
  return Match::yes;
}

// Form 3 goes on after the local type with ACS, SCS, MACS, OM, then the
// distant side's five fields. Its first OM must stand alone, or the rest of
// its token would be the distant type.
Match plain_both_explicit(const PlainTokens& t, LineFields& fields) {
  Match macs = number_field(t, 3, fields[3]);
  if (macs != Match::yes) return macs;
  if (t.count < 5) return Match::no;
  if (t.size(4) != 1) return Match::undecided;
  Match distant_macs = number_field(t, 8, fields[8]);
  if (distant_macs != Match::yes) return distant_macs;
  if (t.count < kLineFields) return Match::no;
  for (std::size_t i : {0, 1, 2, 5, 6, 7}) fields[i].text = t.token(i);
  fields[4].character = t.first(4);
  fields[9].character = t.first(9);
  return Match::yes;
}

}  // namespace

LineForm scan_line_form_exactly(std::string_view line, LineFields& fields) {
  int filled = scan_fields(line, kBothByNumber, fields);
  if (filled == size_of(kBothByNumber)) return LineForm::both_by_number;
  // Where form 1 filled the shared fields, form 2 goes on after the distant
  // type name instead of scanning them again; where it could not, form 2
  // cannot either.
  if (filled >= static_cast<int>(kSharedFields) &&
      scan_fields(after(line, fields[kSharedFields - 1].text), kDistantSide,
                  std::span(fields).subspan<kSharedFields>()) ==
          size_of(kDistantSide)) {
    return LineForm::distant_explicit;
  }
  // Form 3 goes on after the local type name, and cannot match where form 1
  // found none.
  if (filled >= 1 &&
      scan_fields(after(line, fields[0].text), kAfterLocalType,
                  std::span(fields).subspan<1>()) == size_of(kAfterLocalType)) {
    return LineForm::both_explicit;
  }
  return LineForm::none;
}

bool scan_plain_line(std::string_view line, LineFields& fields,
                     LineForm& form) {
  if constexpr (std::endian::native != std::endian::little) return false;
  PlainTokens tokens;
  if (!find_plain_tokens(line, tokens)) return false;
  form = LineForm::none;
  if (tokens.count == 0) return true;
  Match local_number = number_field(tokens, 1, fields[1]);
  if (local_number == Match::undecided) return false;
  // The forms in their order, each tried where the one before did not match.
  auto matched = [&form](Match match, LineForm its_form) {
    if (match == Match::yes) form = its_form;
    return match;
  };
  Match match = matched(plain_both_by_number(tokens, local_number, fields),
                        LineForm::both_by_number);
  if (match == Match::no) {
    match = matched(plain_distant_explicit(tokens, local_number, fields),
                    LineForm::distant_explicit);
  }
  if (match == Match::no) {
    match =
        matched(plain_both_explicit(tokens, fields), LineForm::both_explicit);
  }
  return match != Match::undecided;
}

LineForm scan_line_form(std::string_view line, LineFields& fields) {
  LineForm form = LineForm::none;
  if (scan_plain_line(line, fields, form)) return form;
  return scan_line_form_exactly(line, fields);
}

}  // namespace tfo
