/*
 * Resolves an input name to its codec type, by hash or by list, then applies the side's name set.
 */
#include "config/codec_lookup.h"

#include "config/codec_hash.h"
#include "io/shortcuts.h"

namespace tfo {

const InputName* find_input_name_in_list(std::string_view name) {
  for (const InputName& entry : kInputNames) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

bool lookup_codec_type(std::string_view name, NameSet names, CodecType& type) {
  const InputName* entry = kWordShortcuts ? find_input_name_by_hash(name)
                                          : find_input_name_in_list(name);
  if (entry == nullptr) return false;
  // "FR_AMR-WB" is found but refused here, before type is written, so a failure leaves it
  // unchanged.
  if (names == NameSet::narrow_band && !entry->narrow_band) return false;
  type = entry->type;
  return true;
}

}  // namespace tfo
