#ifndef TFO_API_LINE_MEMO_H
#define TFO_API_LINE_MEMO_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tfo {

// What each distinct piece of text gave when it was read before, as a
// number of the caller's: a file of cases repeats its lines, and a line
// seen once is then parsed and decided once. The texts lie one after the
// other in one block; the memo admits texts while the block and the slots
// have room, and forgets none.
struct LineMemo {
  static constexpr std::size_t kMostSlots = std::size_t{1} << 18;
  static constexpr std::size_t kTextBudget = std::size_t{8} << 20;
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t at = 0;    // where its text begins in `texts`
    std::uint32_t size = 0;  // its size; the slot is free while `value` < 0
    std::int64_t value = -1;
  };
  std::vector<Slot> slots;  // a power of two of them, or none yet
  std::size_t used = 0;
  std::vector<char> texts;
};

// A hash of the bytes of a piece: eight at a time, mixed by multiplying.
std::uint64_t text_hash(std::string_view text);

// Asks for the memory of the slot that a look-up of `hash` reads first, so
// that a look-up made some lines later finds it at hand. It changes nothing.
void fetch_home_slot(const LineMemo& memo, std::uint64_t hash);

// The value remembered for `text` (of hash `hash`), if there is one.
std::optional<std::int64_t> remembered_value(const LineMemo& memo,
                                             std::string_view text,
                                             std::uint64_t hash);

// Whether the memo admits no more texts.
bool memo_is_full(const LineMemo& memo);

// Remembers `value` (0 or more) for `text`, where there is room for it.
void remember_value(LineMemo& memo, std::string_view text, std::uint64_t hash,
                    std::int64_t value);

}  // namespace tfo

#endif
