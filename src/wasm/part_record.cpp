#include "wasm/part_record.h"

#include <array>
#include <cstddef>

namespace tfo {

using enum LayoutKind;

constexpr std::array kPartCommandsFields = {
    Field{"echoes", flag, offsetof(PartCommandsRecord, echoes)},
    Field{"exits", flag, offsetof(PartCommandsRecord, exits)},
};

constexpr RecordLayout kPartCommandsLayout =
    layout_of<PartCommandsRecord>("part_commands", kPartCommandsFields);

static_assert(tiles(kPartCommandsLayout));

constexpr std::array kPartEndFields = {
    Field{"status", integer, offsetof(PartEndRecord, status)},
    Field{"echo", flag, offsetof(PartEndRecord, echo)},
    Field{"exited", flag, offsetof(PartEndRecord, exited)},
};

constexpr RecordLayout kPartEndLayout =
    layout_of<PartEndRecord>("part_end", kPartEndFields);

static_assert(tiles(kPartEndLayout));

}  // namespace tfo
