#ifndef TFO_CONFIG_CODEC_LOOKUP_H
#define TFO_CONFIG_CODEC_LOOKUP_H

#include <string_view>

#include "config/codec_type.h"

namespace tfo {

// Which names a side accepts: a side given by a preferred configuration
// number accepts every type; a side given explicitly only the narrow-band
// and GSM types, which have explicit sets.
enum class NameSet { full, narrow_band };

// Finds the codec type of an input name, matched exactly. Returns false when
// the name is not in `names`.
bool lookup_codec_type(std::string_view name, NameSet names, CodecType& type);

}  // namespace tfo

#endif
