#include "decision/common_sets.h"

#include <algorithm>
#include <array>

namespace tfo {

int is_lower_part(ModeSet a, ModeSet b) {
  ModeSet top = highest_mode(a);
  // The top mode and every mode below it.
  auto at_or_below_top = static_cast<ModeSet>(top | (top - 1));
  // Both tests without a branch: the machine could not foresee either.
  return static_cast<int>(a != 0) &
         static_cast<int>(a == (b & at_or_below_top));
}

namespace {

// The lowest `count` modes of each set, count 0 to 8, chosen when compiling.
constexpr std::int32_t kMostModes = 8;
constexpr auto kLowestModes = [] {
  std::array<std::array<ModeSet, kMostModes + 1>, 256> lowest{};
  for (unsigned set = 0; set < lowest.size(); ++set) {
    for (std::int32_t count = 0; count <= kMostModes; ++count) {
      unsigned kept = 0;
      std::int32_t left = count;
      for (unsigned mode = 1; mode < 0x100 && left > 0; mode <<= 1) {
        if ((set & mode) != 0) {
          kept |= mode;
          --left;
        }
      }
      lowest.at(set).at(count) = static_cast<ModeSet>(kept);
    }
  }
  return lowest;
}();

}  // namespace

// The parts of the candidate that trimming from the top passes through are
// its modes up to one of them, t. Such a part is a lower part of an ACS
// exactly when the ACS and the candidate agree on every mode up to t, so t
// must lie below the lowest mode where they differ, for each side that may
// not modify; of the parts left, the largest with at most `maximum` modes is
// made of the lowest `maximum` modes. Worked out at once, not mode by mode,
// whose steps the machine could not foresee.
ModeSet trim_from_top(ModeSet candidate, int local_may_modify,
                      int distant_may_modify, ModeSet l_ACS, ModeSet d_ACS,
                      std::int32_t maximum) {
  unsigned local_differs =
      (l_ACS ^ candidate) & (local_may_modify != 0 ? 0u : ~0u);
  unsigned distant_differs =
      (d_ACS ^ candidate) & (distant_may_modify != 0 ? 0u : ~0u);
  unsigned differs = local_differs | distant_differs;
  // Every mode below the lowest that differs; all of them where none does.
  auto agreeing = static_cast<ModeSet>((differs & (0u - differs)) - 1);
  std::int32_t count = std::clamp(maximum, 0, kMostModes);
  return kLowestModes[candidate & agreeing][static_cast<std::size_t>(count)];
}

void calc_common_sets(DecisionContext& context) {
  context.cSCS = context.l_SCS & context.d_SCS;
  context.c_MACS =
      context.l_MACS < context.d_MACS ? context.l_MACS : context.d_MACS;
  context.iACS = trim_from_top(context.l_ACS & context.d_ACS, 0, 0,
                               context.l_ACS, context.d_ACS, context.c_MACS);
}

}  // namespace tfo
