/*
 * Describes PartEndRecord to the host as a table of names, kinds and offsets, which the compiler
 * checks against the struct itself.
 */
#include "wasm/part_record.h"

#include <array>
#include <cstddef>

namespace tfo {

using enum LayoutKind;

constexpr std::array kPartEndFields = {
    Field{"status", integer, offsetof(PartEndRecord, status)},
    Field{"echo", flag, offsetof(PartEndRecord, echo)},
    Field{"exited", flag, offsetof(PartEndRecord, exited)},
    Field{"lines", count, offsetof(PartEndRecord, lines)},
    Field{"unreadLines", count, offsetof(PartEndRecord, unread_lines)},
    Field{"unreadBytes", count, offsetof(PartEndRecord, unread_bytes)},
};

constexpr RecordLayout kPartEndLayout =
    layout_of<PartEndRecord>("part_end", kPartEndFields);

// Where a count aligns to 8, the three 4-byte fields end at 12 and lines starts at 16.
static_assert(tiles(kPartEndLayout));

}  // namespace tfo
