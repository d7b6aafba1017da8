#include "config/codec_lookup.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tfo {
namespace {

struct InputName {
  std::string_view name;
  CodecType type;
  bool narrow_band;  // accepted for a side given explicitly
};

constexpr InputName kInputNames[] = {
    {"HR_AMR", HR_AMR, true},
    {"FR_AMR", FR_AMR, true},
    {"UMTS_AMR", UMTS_AMR, true},
    {"UMTS_AMR_2", UMTS_AMR_2, true},
    {"UMTS_AMR2", UMTS_AMR_2, true},
    {"OHR_AMR", OHR_AMR, true},
    {"FR_AMR-WB", FR_AMR_WB, false},
    {"FR_AMR_WB", FR_AMR_WB, false},
    {"OHR_AMR-WB", OHR_AMR_WB, false},
    {"OHR_AMR_WB", OHR_AMR_WB, false},
    {"OFR_AMR-WB", OFR_AMR_WB, false},
    {"OFR_AMR_WB", OFR_AMR_WB, false},
    {"UMTS_AMR-WB", UMTS_AMR_WB, false},
    {"UMTS_AMR_WB", UMTS_AMR_WB, false},
    {"GSM_EFR", GSM_EFR, true},
    {"GSM_FR", GSM_FR, true},
    {"GSM_HR", GSM_HR, true},
};

// Every name has 6 to 11 characters, and three words of four of them, at
// the start, in the middle (size / 2 - 2) and at the end, cover them all.
// Read as little-endian numbers they, with the size, are the name's key,
// and a hash of the key gives every name a slot of its own among 32: one
// slot to compare, instead of the names of that length one after another.
constexpr std::size_t kShortest = 6;
constexpr std::size_t kLongest = 11;
constexpr std::size_t kSlotBits = 5;
constexpr std::uint32_t kHashFactor = 0x12453;

struct Key {
  std::uint32_t head;
  std::uint32_t middle;
  std::uint32_t tail;
  std::uint32_t size;
};

constexpr std::uint32_t slot_of(const Key& key) {
  return ((key.head ^ key.middle ^ key.tail ^ key.size) * kHashFactor) >>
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

std::uint32_t word_at(const char* bytes) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

struct Slot {
  Key key;  // size 0: an empty slot
  CodecType type;
  bool narrow_band;
};

// A second name in a slot would index past the table and stop the compile.
constexpr auto kSlots = [] {
  std::array<Slot, std::size_t{1} << kSlotBits> slots{};
  for (const InputName& entry : kInputNames) {
    Key key = key_when_compiling(entry.name);
    std::uint32_t slot = slot_of(key);
    if (slots.at(slot).key.size != 0) slot = slots.size();
    slots.at(slot) = {key, entry.type, entry.narrow_band};
  }
  return slots;
}();

const Slot* find_slot(std::string_view name) {
  std::size_t size = name.size();
  if (size < kShortest || size > kLongest) return nullptr;
  const char* at = name.data();
  Key key{word_at(at), word_at(at + size / 2 - 2), word_at(at + size - 4),
          static_cast<std::uint32_t>(size)};
  const Slot& slot = kSlots[slot_of(key)];
  // One test of all four words.
  bool same = ((slot.key.head ^ key.head) | (slot.key.middle ^ key.middle) |
               (slot.key.tail ^ key.tail) | (slot.key.size ^ key.size)) == 0;
  return same ? &slot : nullptr;
}

}  // namespace

bool lookup_codec_type(std::string_view name, NameSet names, CodecType& type) {
  if constexpr (std::endian::native == std::endian::little) {
    const Slot* slot = find_slot(name);
    if (slot == nullptr) return false;
    if (names == NameSet::narrow_band && !slot->narrow_band) return false;
    type = slot->type;
    return true;
  }
  for (const InputName& entry : kInputNames) {
    if (entry.name != name) continue;
    if (names == NameSet::narrow_band && !entry.narrow_band) return false;
    type = entry.type;
    return true;
  }
  return false;
}

}  // namespace tfo
