/*
 * Maps pieces of text to non-negative numbers with an open-addressing hash table. A look-up or an
 * insertion starts at the slot its hash picks and steps forward, wrapping around, to the same text
 * or a free slot. Slots refer to their texts by offset, so the text block may move as it grows.
 * The hash passed with a text must be the same at look-up and insertion.
 */
#include "api/line_memo.h"

#include <cstring>

#include "io/input.h"

namespace tfo {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

// Multiplying carries bits only upwards; the shift brings high ones back down to where home_of
// takes its index.
std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
  hash ^= word;
  hash *= kMultiplier;
  return hash ^ (hash >> 29);
}

// The mask needs a power of two and at least one slot: with 1024 slots, bits 7 to 16 choose.
std::size_t home_of(const LineMemo& memo, std::uint64_t hash) {
  return static_cast<std::size_t>(hash >> 7) & (memo.slots.size() - 1);
}

bool holds(const LineMemo& memo, const LineMemo::Slot& slot,
           std::string_view text, std::uint64_t hash) {
  return slot.hash == hash && slot.size == text.size() &&
         std::memcmp(memo.texts.data() + slot.at, text.data(), text.size()) ==
             0;
}

// Doubles the slots, every text in its new place.
void grow(LineMemo& memo) {
  std::vector<LineMemo::Slot> old = std::move(memo.slots);
  memo.slots.assign(old.empty() ? 1024 : 2 * old.size(), LineMemo::Slot{});
  for (const LineMemo::Slot& slot : old) {
    if (slot.value < 0) continue;
    // The kept hash places the slot again without reading its text.
    std::size_t at = home_of(memo, slot.hash);
    while (memo.slots[at].value >= 0) at = (at + 1) & (memo.slots.size() - 1);
    memo.slots[at] = slot;
  }
}

}  // namespace

std::uint64_t text_hash(std::string_view text) {
  // Seeding with the size separates "a" from "a" plus a zero byte, whose zero-padded last words
  // are equal.
  std::uint64_t hash = text.size() * kMultiplier;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    hash = mix(hash, word);
  }
  if (at < text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, text.size() - at);
    hash = mix(hash, word);
  }
  return mix(hash, hash >> 32);
}

void fetch_home_slot(const LineMemo& memo, std::uint64_t hash) {
  if (!memo.slots.empty()) __builtin_prefetch(&memo.slots[home_of(memo, hash)]);
}

std::optional<std::int64_t> remembered_value(const LineMemo& memo,
                                             std::string_view text,
                                             std::uint64_t hash) {
  if (memo.slots.empty()) return std::nullopt;
  // Ends because at least half of the slots stay free.
  for (std::size_t at = home_of(memo, hash);;
       at = (at + 1) & (memo.slots.size() - 1)) {
    const LineMemo::Slot& slot = memo.slots[at];
    if (slot.value < 0) return std::nullopt;
    if (holds(memo, slot, text, hash)) return slot.value;
  }
}

bool memo_is_full(const LineMemo& memo) {
  return memo.texts.size() + kMaxPieceSize > LineMemo::kTextBudget ||
         (memo.slots.size() >= LineMemo::kMostSlots &&
          2 * (memo.used + 1) > memo.slots.size());
}

void remember_value(LineMemo& memo, std::string_view text, std::uint64_t hash,
                    std::int64_t value) {
  if (memo.texts.size() + text.size() > LineMemo::kTextBudget) return;
  // At most half of the slots are taken, so that a look-up ends soon.
  if (2 * (memo.used + 1) > memo.slots.size()) {
    if (memo.slots.size() >= LineMemo::kMostSlots) return;
    // The first text makes 1024 slots, the 513th makes 2048.
    grow(memo);
  }
  // Computed after growing, which changes the mask.
  std::size_t at = home_of(memo, hash);
  while (memo.slots[at].value >= 0) {
    // A text already held keeps its first value.
    if (holds(memo, memo.slots[at], text, hash)) return;
    at = (at + 1) & (memo.slots.size() - 1);
  }
  LineMemo::Slot& slot = memo.slots[at];
  slot.hash = hash;
  slot.at = static_cast<std::uint32_t>(memo.texts.size());
  slot.size = static_cast<std::uint32_t>(text.size());
  slot.value = value;
  memo.texts.insert(memo.texts.end(), text.begin(), text.end());
  ++memo.used;
}

}  // namespace tfo
