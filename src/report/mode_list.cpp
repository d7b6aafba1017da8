/*
 * Names the modes of a set, highest first, in two ways that agree when the separator is a blank.
 * put_mode_list_by_modes goes through the bits and takes any separator, while mode_list_text looks
 * the words up in a table of 512 texts made by listed_modes. A change of wording has to be made in
 * both.
 */
#include "report/mode_list.h"

namespace tfo {
namespace {

// The longest text: eight modes of AMR-WB, five named and three "none".
constexpr std::size_t kLongestList = 48;

struct ListedModes {
  std::array<char, kLongestList> text{};
  std::uint8_t size = 0;
};

constexpr ListedModes listed_modes(ModeSet set, bool wideband) {
  ListedModes list;
  auto add = [&list](std::string_view text) {
    // at() makes a text too long for the array fail to compile, as the table is a constant. AMR's
    // full set takes 39 characters: eight names of four and seven blanks.
    for (char c : text) list.text.at(list.size++) = c;
  };
  if (set == 0) add("none");
  for (unsigned bit = 8; bit-- > 0;) {
    auto mode = static_cast<ModeSet>(1u << bit);
    if ((set & mode) == 0) continue;
    if (list.size != 0) add(" ");
    add(mode_name(mode, wideband));
  }
  return list;
}

// AMR's 256 sets, then AMR-WB's.
constexpr std::array<ListedModes, 512> kListedModes = [] {
  std::array<ListedModes, 512> lists{};
  for (std::size_t set = 0; set < 256; ++set) {
    lists.at(set) = listed_modes(static_cast<ModeSet>(set), false);
    lists.at(256 + set) = listed_modes(static_cast<ModeSet>(set), true);
  }
  return lists;
}();

}  // namespace

void put_mode_list_by_modes(WordsCursor& line, ModeSet set, bool wideband,
                            std::string_view between) {
  if (set == 0) return put(line, "none");
  // A flag is needed, as the cursor may already hold earlier words of the line.
  bool first = true;
  for (int bit = 7; bit >= 0; --bit) {
    auto mode = static_cast<ModeSet>(1u << static_cast<unsigned>(bit));
    if ((set & mode) == 0) continue;
    if (!first) put(line, between);
    put(line, mode_name(mode, wideband));
    first = false;
  }
}

void append_mode_list_by_modes(std::string& line, ModeSet set, bool wideband,
                               std::string_view between) {
  WordsCursor words = words_cursor(line);
  put_mode_list_by_modes(words, set, wideband, between);
  finish_words(words);
}

std::string_view mode_list_text(ModeSet set, bool wideband) {
  // The wideband half starts at 256. The view returned stays valid, since the table is static.
  const ListedModes& list = kListedModes[(wideband ? 256u : 0u) + set];
  return {list.text.data(), list.size};
}

void append_mode_list(std::string& line, ModeSet set, bool wideband) {
  line += mode_list_text(set, wideband);
}

std::string mode_list(ModeSet set, bool wideband) {
  std::string list;
  append_mode_list(list, set, wideband);
  return list;
}

}  // namespace tfo
