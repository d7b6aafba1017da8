#ifndef TFO_API_TYPE_VARIANTS_H
#define TFO_API_TYPE_VARIANTS_H

#include <vector>

#include "api/side_variants.h"

namespace tfo {

// The configurations that may stand for `side` on its line with another
// codec type, that the console takes, in the order they are tried: every
// other type in the order of the types, each with
// - for an explicit side, its sets carried over where the type takes them;
// - each of the type's preferred configurations, 0 to 15 (a side given by
//   number keeps its number among them);
// - for a GSM type, which has one configuration whatever the line says,
//   only the side's own configuration carried over.
// A side changed to a number stays explicit where the line has no form for
// it (the distant side of a line of two explicit sides): the preferred
// configuration's sets are written out instead, for the types that take
// explicit sets, unless they are the sets carried over.
// `numbered_local`: the line's local side is given by number.
std::vector<SideVariant> type_variants(const SideConfig& side, Side which,
                                       bool numbered_local);

}  // namespace tfo

#endif
