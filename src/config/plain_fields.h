#ifndef TFO_CONFIG_PLAIN_FIELDS_H
#define TFO_CONFIG_PLAIN_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "config/line_forms.h"
#include "config/token_mask.h"

// The fields of a line form taken from the tokens of a plain line, one whole
// token per field: the matchers of the fast path.

namespace tfo {

// Where token i of a plain line begins (at[2i]) and ends (at[2i + 1]), for
// the first kLineFields tokens. Positions are below kMaxPlainLine, so a
// byte holds them. The scan that fills the array writes the boundaries of
// a whole mask word before it looks at the count again, hence the room for
// one word's worth beyond those it keeps.
inline constexpr std::size_t kMaskWordBits =
    std::numeric_limits<TokenMask::value_type>::digits;
static_assert(kMaxPlainLine - 1 <= std::numeric_limits<std::uint8_t>::max(),
              "token boundaries are bytes");

struct PlainTokens {
  const char* line;
  std::size_t count;  // at most kLineFields
  std::uint8_t at[2 * kLineFields + kMaskWordBits];

  std::string_view token(std::size_t i) const {
    return {line + at[2 * i], size(i)};
  }
  std::size_t size(std::size_t i) const {
    return static_cast<std::size_t>(at[2 * i + 1] - at[2 * i]);
  }
  char first(std::size_t i) const { return line[at[2 * i]]; }
};

// Whether a form matches the tokens, does not, or is a case for the exact
// scanner.
enum class Match { yes, no, undecided };

// The number field of token `i`, as the exact scanner would take it where
// the answer is sure: no where the token is missing or does not begin with
// a digit or a sign and a digit; yes, `field` set, where it holds up to
// nine digits alone. Signs, digits running into other characters and
// longer digit runs are undecided.
Match plain_number_field(const PlainTokens& tokens, std::size_t i,
                         ScannedField& field);

// The first form of kLineForms that the tokens match, field after field,
// each against its token: a text field wants its token, a number field as
// above, a character field its token's first character, and where more
// fields follow a token of that character alone (or the rest would be the
// next field). A form fails at its first field that is not yes. Sets `form`
// and `fields` as the exact scanner would and returns true, or returns
// false, having decided nothing, at a field that is undecided.
bool match_plain_line(const PlainTokens& tokens, LineFields& fields,
                      Form& form);

}  // namespace tfo

#endif
