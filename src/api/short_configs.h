#ifndef TFO_API_SHORT_CONFIGS_H
#define TFO_API_SHORT_CONFIGS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "api/helpful_changes.h"

namespace tfo {

// One side configuration of a batch and the distinct cases it takes part
// in.
struct ConfigCases {
  Side side = Side::local;
  std::size_t first = 0;                  // the case it was first met in
  std::uint64_t lines = 0;                // case lines it takes part in
  std::uint64_t short_lines = 0;          // those short of immediate TFO
  std::array<std::uint64_t, 4> before{};  // case lines by outcome
  std::vector<std::size_t> cases;         // indexes into the batch, ascending
};

// The `top` side configurations that take part in the most case lines short
// of immediate TFO, most first; ties go to the one met first, the local side
// of a case before its distant side. None of no such line.
std::vector<ConfigCases> short_configs(std::span<const BatchCase> cases,
                                       std::size_t top);

}  // namespace tfo

#endif
