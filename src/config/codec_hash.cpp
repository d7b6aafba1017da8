#include "config/codec_hash.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace tfo {
namespace {

// Every name has 6 to 11 characters, and three words of four of them, at
// the start, in the middle (size / 2 - 2) and at the end, cover them all.
// Read as little-endian numbers they, with the size, are the name's key,
// and a multiplicative hash of the key (the top five bits of the product
// with an odd factor) gives every name a slot of its own among 32: one
// slot to compare, instead of the names of that length one after another.
constexpr std::size_t kShortest = 6;
constexpr std::size_t kLongest = 11;
constexpr std::size_t kSlotBits = 5;
constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;

static_assert(std::all_of(std::begin(kInputNames), std::end(kInputNames),
                          [](const InputName& entry) {
                            return entry.name.size() >= kShortest &&
                                   entry.name.size() <= kLongest;
                          }));

struct Key {
  std::uint32_t head;
  std::uint32_t middle;
  std::uint32_t tail;
  std::uint32_t size;
};

constexpr std::uint32_t slot_of(const Key& key, std::uint32_t factor) {
  return ((key.head ^ key.middle ^ key.tail ^ key.size) * factor) >>
         (32 - kSlotBits);
}

constexpr std::uint32_t word_when_compiling(std::string_view name,
                                            std::size_t at) {
  std::uint32_t word = 0;
  for (std::size_t i = 4; i-- > 0;) {
    word = word << 8 | static_cast<unsigned char>(name[at + i]);
  }
  return word;
}

constexpr Key key_when_compiling(std::string_view name) {
  return {word_when_compiling(name, 0),
          word_when_compiling(name, name.size() / 2 - 2),
          word_when_compiling(name, name.size() - 4),
          static_cast<std::uint32_t>(name.size())};
}

constexpr bool gives_own_slots(std::uint32_t factor) {
  std::array<bool, kSlotCount> taken{};
  for (const InputName& entry : kInputNames) {
    std::uint32_t slot = slot_of(key_when_compiling(entry.name), factor);
    if (taken.at(slot)) return false;
    taken.at(slot) = true;
  }
  return true;
}

// The factor, found when compiling: the first odd number from 2^32 divided
// by the golden ratio up (whose products spread neighbouring keys well)
// that gives every name a slot of its own. The search gives up (0) after
// 2^16 odd numbers, which stops the compile.
constexpr std::uint32_t kFirstFactor = 0x9E3779B1;
constexpr std::uint32_t kFactor = [] {
  std::uint32_t factor = kFirstFactor;
  for (int tried = 0; tried < (1 << 16); ++tried, factor += 2) {
    if (gives_own_slots(factor)) return factor;
  }
  return std::uint32_t{0};
}();
static_assert(kFactor != 0, "no factor gives every name a slot of its own");

std::uint32_t word_at(const char* bytes) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

struct Slot {
  Key key;  // size 0: an empty slot
  InputName entry;
};

constexpr auto kSlots = [] {
  std::array<Slot, kSlotCount> slots{};
  for (const InputName& entry : kInputNames) {
    Key key = key_when_compiling(entry.name);
    slots.at(slot_of(key, kFactor)) = {key, entry};
  }
  return slots;
}();

}  // namespace

const InputName* find_input_name_by_hash(std::string_view name) {
  std::size_t size = name.size();
  if (size < kShortest || size > kLongest) return nullptr;
  const char* at = name.data();
  Key key{word_at(at), word_at(at + size / 2 - 2), word_at(at + size - 4),
          static_cast<std::uint32_t>(size)};
  const Slot& slot = kSlots[slot_of(key, kFactor)];
  // One test of all four words.
  bool same = ((slot.key.head ^ key.head) | (slot.key.middle ^ key.middle) |
               (slot.key.tail ^ key.tail) | (slot.key.size ^ key.size)) == 0;
  return same ? &slot.entry : nullptr;
}

}  // namespace tfo
