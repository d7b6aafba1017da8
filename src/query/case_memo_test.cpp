// The memo of tfo-query json: the tails it holds come back byte for byte
// for their own key alone, it admits tails while its budget has room and
// forgets none of them.

#include "query/case_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tfo {
namespace {

struct MemoDeleter {
  void operator()(CaseMemo* memo) const { free_case_memo(memo); }
};
using MemoPointer = std::unique_ptr<CaseMemo, MemoDeleter>;

MemoPointer new_memo(std::size_t budget = CaseMemo::kBudget) {
  return MemoPointer(make_case_memo(budget));
}

// The key numbered `n`, apart from all others.
CaseKey numbered_key(std::int32_t n) {
  CaseKey key{};
  key[2] = n % 256;
  key[7] = n / 256;
  return key;
}

std::string tail_of(std::int32_t n, std::size_t size) {
  return std::string(size, static_cast<char>('a' + n % 26));
}

// One look-up of key `n`, whose tail of `size` bytes is offered on a miss,
// as tfo-query json makes them; true where it was held, with the bytes it
// was given.
bool look_up(CaseMemo& memo, std::int32_t n, std::size_t size) {
  CaseKey key = numbered_key(n);
  std::uint32_t hash = case_hash(key);
  std::string tail = tail_of(n, size);
  if (std::optional<std::string_view> found =
          remembered_tail(memo, key, hash)) {
    EXPECT_EQ(*found, tail) << n;
    return true;
  }
  remember_tail(memo, key, hash, tail);
  EXPECT_LE(memo.used, memo.budget) << n;
  return false;
}

TEST(CaseMemo, ATailIsFoundWithItsBytesForItsOwnKeyAlone) {
  // Keys that differ from the one held in a single field, each time with a
  // tail of another size; the last has the hash of the held key, so that
  // only the key's own fields tell them apart.
  struct Case {
    std::size_t field;
    std::size_t size;
  };
  const Case cases[] = {{0, 1},   {1, 15},    {2, 16},    {4, 40},
                        {9, 300}, {10, 1200}, {12, 5000}, {14, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    MemoPointer memo = new_memo();
    ASSERT_NE(memo, nullptr);
    CaseKey key = numbered_key(7);
    std::string tail(c.size, '\0');
    for (std::size_t i = 0; i < tail.size(); ++i) {
      tail[i] = static_cast<char>(i * 131 % 256);
    }
    std::uint32_t hash = case_hash(key);
    ASSERT_FALSE(remembered_tail(*memo, key, hash).has_value());
    EXPECT_TRUE(remember_tail(*memo, key, hash, tail));
    std::optional<std::string_view> found = remembered_tail(*memo, key, hash);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, tail);
    CaseKey other = key;
    other[c.field] += 1;
    EXPECT_FALSE(remembered_tail(*memo, other, case_hash(other)).has_value());
    EXPECT_FALSE(remembered_tail(*memo, other, hash).has_value());
    // Offered again, it is not held twice.
    EXPECT_FALSE(remember_tail(*memo, key, hash, tail));
    EXPECT_EQ(memo->used, tail.size());
    EXPECT_EQ(remembered_tail(*memo, key, hash), found);
  }
}

TEST(CaseMemo, SmallTailsFillNearlyEverySlotAndAreFoundAgain) {
  MemoPointer memo = new_memo();
  ASSERT_NE(memo, nullptr);
  const auto keys = static_cast<std::int32_t>(2 * CaseMemo::kSlots);
  for (std::int32_t n = 0; n < keys; ++n) look_up(*memo, n, 40);
  std::size_t filled = 0;
  for (std::size_t slot = 0; slot < CaseMemo::kSlots; ++slot) {
    if (memo->sizes[slot] == 0) continue;
    ++filled;
    std::optional<std::string_view> found =
        remembered_tail(*memo, memo->keys[slot], memo->hashes[slot]);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->data(), memo->tails + memo->starts[slot]);
  }
  // Probing fills the table nearly full before a key finds no slot.
  EXPECT_GT(filled, CaseMemo::kSlots * 9 / 10);
}

// Tails of 2,000 bytes: the budget holds some 6,800 of them.
constexpr std::size_t kLargeTail = 2000;
constexpr auto kHeldLarge =
    static_cast<std::int32_t>(CaseMemo::kBudget / kLargeTail);

TEST(CaseMemo, TheFirstTailsFillTheBudgetAndStay) {
  // Each configuration once, three times as many as fit (look_up checks
  // the budget after each), then each again: the first ones are held, every
  // one with its bytes, and of the later ones only as many as the first
  // left room for (one whose slots were all taken gives way to none).
  MemoPointer memo = new_memo();
  ASSERT_NE(memo, nullptr);
  for (std::int32_t n = 0; n < 3 * kHeldLarge; ++n) {
    look_up(*memo, n, kLargeTail);
  }
  EXPECT_GT(memo->used, memo->budget - kLargeTail);
  std::int32_t first = 0;
  std::int32_t later = 0;
  for (std::int32_t n = 0; n < 3 * kHeldLarge; ++n) {
    bool found = look_up(*memo, n, kLargeTail);
    (n < kHeldLarge ? first : later) += found;
  }
  EXPECT_GE(first, kHeldLarge - 8);
  EXPECT_EQ(first + later, kHeldLarge);
  EXPECT_EQ(memo->used, static_cast<std::size_t>(kHeldLarge) * kLargeTail);
}

TEST(CaseMemo, ASmallerBudgetHoldsFewer) {
  // The budget a run is given (a test's, or what the memory allows): the
  // tails stay within it; below the least worth a memo, none is held.
  struct Case {
    std::size_t budget;
    std::int32_t held;
  };
  const Case cases[] = {{std::size_t{1} << 20, (1 << 20) / 2000},
                        {std::size_t{200} * 1024, 200 * 1024 / 2000},
                        {std::size_t{1000}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budget);
    MemoPointer memo = new_memo(c.budget);
    ASSERT_NE(memo, nullptr);
    std::int32_t held = 0;
    for (int round = 0; round < 2; ++round) {
      held = 0;
      for (std::int32_t n = 0; n < 2000; ++n) {
        held += look_up(*memo, n, kLargeTail);
      }
    }
    EXPECT_EQ(held, c.held);
  }
}

}  // namespace
}  // namespace tfo
