#ifndef TFO_CONFIG_CODEC_HASH_H
#define TFO_CONFIG_CODEC_HASH_H

#include <string_view>

#include "config/codec_input_names.h"

namespace tfo {

// The entry of kInputNames whose name is exactly `name`, found by one slot
// of a hash table instead of the names one after another; nullptr for any
// other text. Reads the name as little-endian words: for little-endian
// machines only.
const InputName* find_input_name_by_hash(std::string_view name);

}  // namespace tfo

#endif
