/*
 * Puts the difference between two versions of a side into words and counts its parts. Both public
 * functions append to a Change the caller owns, so one Change can gather the local side and then
 * the distant one; start_part sets the comma between parts by looking at whether any text is there
 * yet.
 */
#include "api/change_text.h"

#include <cstdint>

#include "config/mode_set.h"
#include "report/mode_list.h"

namespace tfo {
namespace {

constexpr std::string_view kArrow = " \u2192 ";
constexpr std::string_view kMinus = "\u2212";

void start_part(Change& change, std::string_view side, std::string_view what) {
  if (!change.text.empty()) change.text += ", ";
  change.text += side;
  change.text += what;
  change.text += ':';
}

}  // namespace

void describe_side_change(std::string_view side, const SideConfig& before,
                          const SideConfig& after, Change& change) {
  // Only `before` decides how the sides are compared; `after` is taken to be given the same way.
  if (before.given == Given::number) {
    if (before.number == after.number) return;
    start_part(change, side, "");
    change.text += ' ';
    change.text += std::to_string(before.number);
    change.text += kArrow;
    change.text += std::to_string(after.number);
    ++change.count;
    return;
  }
  // Each mask keeps the modes one side has and the other lacks: from 0x95 to 0x1C, 0x08 is added
  // and 0x81 removed, which counts 3.
  const auto added = static_cast<std::uint8_t>(after.ACS & ~before.ACS);
  const auto removed = static_cast<std::uint8_t>(before.ACS & ~after.ACS);
  if (added != 0 || removed != 0) {
    start_part(change, side, " ACS");
    if (added != 0) {
      change.text += " + ";
      change.text += mode_list(added, false);
    }
    if (removed != 0) {
      change.text += ' ';
      change.text += kMinus;
      change.text += ' ';
      change.text += mode_list(removed, false);
    }
    change.count += count_modes(added) + count_modes(removed);
  }
  if (before.OM != after.OM) {
    start_part(change, side, " OM");
    change.text += before.OM ? " y" : " n";
    change.text += kArrow;
    change.text += after.OM ? "y" : "n";
    ++change.count;
  }
}

void describe_type_change(std::string_view side, const SideConfig& before,
                          const SideConfig& after, Change& change) {
  start_part(change, side, " type");
  change.text += ' ';
  change.text += before.type_name;
  change.text += kArrow;
  change.text += after.type_name;
  ++change.count;
  if (after.given == Given::number) {
    // The number carried over stands alone; one in place of another number
    // or of explicit sets follows what it replaces.
    change.text += ", ";
    if (before.given != Given::number) {
      change.text += "sets";
      change.text += kArrow;
    }
    change.text += "number ";
    if (before.given == Given::number && before.number != after.number) {
      change.text += std::to_string(before.number);
      change.text += kArrow;
    }
    change.text += std::to_string(after.number);
    // The type has already counted 1; a number carried over unchanged adds nothing.
    if (before.given != Given::number || before.number != after.number) {
      ++change.count;
    }
    return;
  }
  // Explicit sets written out for a preferred configuration keep its number.
  if (after.number >= 0) {
    change.text += ", the sets of preferred configuration ";
    change.text += std::to_string(after.number);
    ++change.count;
  }
}

}  // namespace tfo
