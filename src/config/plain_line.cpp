#include "config/plain_line.h"

#include <algorithm>
#include <bit>

#include "config/plain_fields.h"
#include "config/token_mask.h"
#include "io/input.h"

namespace tfo {
namespace {

static_assert(kMaxPieceSize < kMaxPlainLine,
              "every piece the reader hands on may take the fast path");

// Finds the tokens of `line`. Returns false for any byte that is neither
// printable ASCII nor a blank or tab (a newline at the end aside), and for
// lines of kMaxPlainLine bytes and more.
bool find_plain_tokens(std::string_view line, PlainTokens& tokens) {
  tokens.line = line.data();
  std::size_t size = line.size();
  if (size > 0 && line[size - 1] == '\n') --size;
  if (size >= kMaxPlainLine) return false;
  TokenMask mask;
  if (!plain_token_mask({line.data(), size}, mask)) return false;
  // A token begins and ends where the bit changes. The count is looked at
  // once a word, so a word's boundaries may go beyond those kept: at most
  // kKept - 1 before it and one word's worth in it.
  constexpr std::size_t kKept = 2 * kLineFields;
  static_assert(sizeof PlainTokens::at >= kKept - 1 + kMaskWordBits);
  std::size_t n = 0;
  std::uint64_t carry = 0;
  for (std::size_t w = 0; w * kMaskWordBits <= size && n < kKept; ++w) {
    std::uint64_t changes = mask[w] ^ (mask[w] << 1 | carry);
    carry = mask[w] >> (kMaskWordBits - 1);
    auto base = static_cast<std::uint8_t>(w * kMaskWordBits);
    // Eight boundaries at a time, without a test each: once the changes
    // are used up, the rest of the eight write where the next would go and
    // count nothing. A line's words hold from a few to some twenty, so a
    // loop ended by each word's own count would be mispredicted on varied
    // lines.
    do {
      for (std::size_t j = 0; j < 8; ++j) {
        tokens.at[n] =
            static_cast<std::uint8_t>(base + std::countr_zero(changes));
        n += changes != 0 ? 1 : 0;
        changes &= changes - 1;
      }
    } while (changes != 0);
  }
  tokens.count = std::min(n / 2, kLineFields);
  return true;
}

}  // namespace

bool scan_plain_line(std::string_view line, LineFields& fields, Form& form) {
  PlainTokens tokens;
  if (!find_plain_tokens(line, tokens)) return false;
  return match_plain_line(tokens, fields, form);
}

}  // namespace tfo
