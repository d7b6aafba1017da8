#ifndef TFO_CONFIG_CODEC_LOOKUP_H
#define TFO_CONFIG_CODEC_LOOKUP_H

#include <string_view>

#include "config/codec_input_names.h"
#include "config/codec_type.h"

namespace tfo {

// Which names a side accepts: a side given by a preferred configuration
// number accepts every type; a side given explicitly only the narrow-band
// and GSM types, which have explicit sets.
enum class NameSet { full, narrow_band };

// Finds the codec type of an input name, matched exactly. Returns false when
// the name is not in `names`. Takes the hash of find_input_name_by_hash
// where word shortcuts are taken, else the list.
bool lookup_codec_type(std::string_view name, NameSet names, CodecType& type);

// The entry of kInputNames whose name is exactly `name`, the names compared
// one after another: the reference of the hash. nullptr for any other text.
const InputName* find_input_name_in_list(std::string_view name);

}  // namespace tfo

#endif
