// The memo of tfo-query json: the tails it holds come back byte for byte
// for their own key alone, the configurations that repeat stay within the
// budget, and a forgotten tail keeps its bytes until the retired ones are
// released.

#include "query/case_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tfo {
namespace {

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

// Look-ups as tfo-query json makes them: a miss offers its tail, and the
// retired tails are released after each batch of kBatch look-ups.
struct Stream {
  static constexpr int kBatch = 1024;
  std::unique_ptr<CaseMemo> memo = std::make_unique<CaseMemo>();
  int in_batch = 0;
};

// One look-up of key `n`, whose tail of `size` bytes is offered on a miss;
// true where it was held, with the bytes it was given.
bool look_up(Stream& stream, std::int32_t n, std::size_t size) {
  CaseMemo& memo = *stream.memo;
  CaseKey key = numbered_key(n);
  std::uint32_t hash = case_hash(key);
  std::string tail = tail_of(n, size);
  bool held = false;
  if (std::optional<std::string_view> found =
          remembered_tail(memo, key, hash)) {
    EXPECT_EQ(*found, tail) << n;
    held = true;
  } else {
    remember_tail(memo, key, hash, tail);
  }
  EXPECT_LE(memo.held_bytes + memo.retired_bytes, CaseMemo::kBudget) << n;
  if (++stream.in_batch == Stream::kBatch) {
    release_retired(memo);
    stream.in_batch = 0;
  }
  return held;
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
                        {9, 300}, {10, 1200}, {12, 5000}, {14, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    auto memo = std::make_unique<CaseMemo>();
    CaseKey key = numbered_key(7);
    std::string tail(c.size, '\0');
    for (std::size_t i = 0; i < tail.size(); ++i) {
      tail[i] = static_cast<char>(i * 131 % 256);
    }
    std::uint32_t hash = case_hash(key);
    ASSERT_FALSE(remembered_tail(*memo, key, hash).has_value());
    remember_tail(*memo, key, hash, tail);
    std::optional<std::string_view> found = remembered_tail(*memo, key, hash);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, tail);
    CaseKey other = key;
    other[c.field] += 1;
    EXPECT_FALSE(remembered_tail(*memo, other, case_hash(other)).has_value());
    EXPECT_FALSE(remembered_tail(*memo, other, hash).has_value());
    EXPECT_EQ(remembered_tail(*memo, key, hash), found);
  }
}

TEST(CaseMemo, SmallTailsFillNearlyEverySlotAndAreFoundAgain) {
  Stream stream;
  const auto keys = static_cast<std::int32_t>(2 * CaseMemo::kSlots);
  for (std::int32_t n = 0; n < keys; ++n) look_up(stream, n, 40);
  CaseMemo& memo = *stream.memo;
  std::size_t filled = 0;
  for (std::size_t slot = 0; slot < CaseMemo::kSlots; ++slot) {
    if (memo.heat[slot] == CaseMemo::kNoTail) continue;
    ++filled;
    std::optional<std::string_view> found =
        remembered_tail(memo, memo.keys[slot], memo.hashes[slot]);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->data(), memo.tails[slot].get());
  }
  // Probing fills the table nearly full before a key finds no slot.
  EXPECT_GT(filled, CaseMemo::kSlots * 9 / 10);
}

// Tails of 2,000 bytes: the budget holds some 8,000 of them.
constexpr std::size_t kLargeTail = 2000;
constexpr auto kHeldLarge =
    static_cast<std::int32_t>(CaseMemo::kBudget / kLargeTail);

TEST(CaseMemo, TailsStayWithinTheBudgetAndTheOnesHeldStay) {
  // Each configuration once, three times as many as fit (look_up checks
  // the budget after each): the first ones stay, none of the later ones
  // turns them over.
  Stream stream;
  for (std::int32_t n = 0; n < 3 * kHeldLarge; ++n) {
    look_up(stream, n, kLargeTail);
  }
  EXPECT_GT(stream.memo->held_bytes,
            (CaseMemo::kBudget - CaseMemo::kRoom) * 9 / 10);
  std::int32_t first_held = 0;
  for (std::int32_t n = 0; n < kHeldLarge / 2; ++n) {
    first_held += look_up(stream, n, kLargeTail);
  }
  EXPECT_GT(first_held, kHeldLarge / 2 * 9 / 10);
}

TEST(CaseMemo, RetiredTailsCountInTheBudgetUntilReleased) {
  // Tails of growing counts, each taking the place of those before, and
  // never a release: the retired bytes fill the budget, and nothing more
  // enters until they are released.
  auto memo = std::make_unique<CaseMemo>();
  std::size_t most = 0;
  for (std::int32_t n = 0; n < 2 * kHeldLarge; ++n) {
    CaseKey key = numbered_key(n);
    std::uint32_t hash = case_hash(key);
    for (int time = 0; time <= n / (kHeldLarge / 4); ++time) {
      remembered_tail(*memo, key, hash);
    }
    remember_tail(*memo, key, hash, tail_of(n, kLargeTail));
    most = std::max(most, memo->held_bytes + memo->retired_bytes);
    ASSERT_LE(memo->held_bytes + memo->retired_bytes, CaseMemo::kBudget) << n;
  }
  EXPECT_GT(memo->retired_bytes, 0u);
  EXPECT_GT(most, CaseMemo::kBudget - 2 * kLargeTail);
  std::size_t held = memo->held_bytes;
  release_retired(*memo);
  EXPECT_EQ(memo->retired_bytes, 0u);
  EXPECT_TRUE(memo->retired.empty());
  EXPECT_EQ(memo->held_bytes, held);
}

TEST(CaseMemo, AViewOfAForgottenTailKeepsItsBytesUntilTheRelease) {
  // The budget full of configurations seen once, then new ones seen three
  // times each, each offered as a batch of its own, until the first
  // configuration's tail is forgotten: the tails retired under the batches
  // before the one before are released on the way, and the first one's
  // goes only with those of its own batch.
  auto memo = std::make_unique<CaseMemo>();
  const CaseKey first = numbered_key(0);
  const std::uint32_t first_hash = case_hash(first);
  const std::string first_tail = tail_of(0, kLargeTail);
  remember_tail(*memo, first, first_hash, first_tail);
  for (std::int32_t n = 1; n < kHeldLarge; ++n) {
    remember_tail(*memo, numbered_key(n), case_hash(numbered_key(n)),
                  tail_of(n, kLargeTail));
  }
  std::optional<std::string_view> view =
      remembered_tail(*memo, first, first_hash);
  ASSERT_TRUE(view.has_value());
  auto retired = [&] {
    return std::any_of(memo->retired.begin(), memo->retired.end(),
                       [&](const CaseMemo::Retired& tail) {
                         return tail.bytes.get() == view->data();
                       });
  };
  std::uint64_t batch = 0;
  for (std::int32_t n = kHeldLarge; !retired(); ++n) {
    ASSERT_LT(n, 3 * kHeldLarge) << "the first tail was never forgotten";
    CaseKey key = numbered_key(n);
    std::uint32_t hash = case_hash(key);
    for (int time = 0; time < 3; ++time) remembered_tail(*memo, key, hash);
    batch = static_cast<std::uint64_t>(n);
    release_retired(*memo, batch - 1);
    memo->batch = batch;
    remember_tail(*memo, key, hash, tail_of(n, kLargeTail));
  }
  for (const CaseMemo::Retired& tail : memo->retired) {
    EXPECT_GE(tail.batch, batch - 1);
  }
  // Its own batch's release keeps it, the next one frees it.
  release_retired(*memo, batch);
  ASSERT_TRUE(retired());
  EXPECT_EQ(*view, first_tail);
  std::size_t bytes_of_batch = 0;
  for (const CaseMemo::Retired& tail : memo->retired) {
    EXPECT_EQ(tail.batch, batch);
    bytes_of_batch += tail.cost;
  }
  EXPECT_EQ(memo->retired_bytes, bytes_of_batch);
  release_retired(*memo, batch + 1);
  EXPECT_TRUE(memo->retired.empty());
  EXPECT_EQ(memo->retired_bytes, 0u);
  EXPECT_FALSE(remembered_tail(*memo, first, first_hash).has_value());
}

TEST(CaseMemo, ConfigurationsThatRepeatTakeThePlaceOfThoseThatDoNot) {
  // The budget full of configurations seen once; then 500 new ones, each
  // three times between others seen once: they are held in the end.
  Stream stream;
  std::int32_t once = 0;
  for (; once < 2 * kHeldLarge; ++once) look_up(stream, once, kLargeTail);
  const std::int32_t repeated = 100000;
  for (int round = 0; round < 3; ++round) {
    for (std::int32_t n = repeated; n < repeated + 500; ++n) {
      look_up(stream, n, kLargeTail);
      look_up(stream, once++, kLargeTail);
    }
  }
  std::int32_t held = 0;
  for (std::int32_t n = repeated; n < repeated + 500; ++n) {
    held += look_up(stream, n, kLargeTail);
  }
  EXPECT_GT(held, 450);
}

TEST(CaseMemo, ARepeatedConfigurationStaysWhileOnceOnlyOnesPass) {
  // One configuration every tenth look-up among ten times as many
  // configurations seen once as fit: after its first few times it is
  // held every time.
  Stream stream;
  const std::int32_t repeated = 10000000;
  std::int32_t hits = 0;
  std::int32_t times = 0;
  for (std::int32_t n = 0; n < 10 * kHeldLarge; ++n) {
    if (n % 10 == 0) {
      hits += look_up(stream, repeated, kLargeTail);
      ++times;
    } else {
      look_up(stream, n, kLargeTail);
    }
  }
  EXPECT_GE(hits, times - 3);
}

TEST(CaseMemo, ACycleOfMoreConfigurationsThanFitKeepsItsHits) {
  // Twice as many configurations as fit, in turn, four times over: a
  // memo that let each new one in would hit none of them.
  Stream stream;
  const std::int32_t keys = 2 * kHeldLarge;
  std::int32_t hits = 0;
  for (int round = 0; round < 4; ++round) {
    hits = 0;
    for (std::int32_t n = 0; n < keys; ++n) {
      hits += look_up(stream, n, kLargeTail);
    }
  }
  EXPECT_GT(hits, kHeldLarge * 8 / 10);
}

}  // namespace
}  // namespace tfo
