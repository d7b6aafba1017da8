#include "decision/verdict.h"

#include <utility>

namespace tfo {
namespace {

// One writer for each verdict, whose texts' sizes are known when compiling:
// the writer copies them in line instead of by a call of memcpy.
template <std::size_t kIndex>
void write_entry(Output& output) {
  constexpr VerdictEntry kEntry = kVerdicts[kIndex];
  if constexpr (kEntry.after_notice) write_out(output, kSingleModeNotice);
  write_out(output, kEntry.text);
}

template <std::size_t... kIndex>
constexpr auto writers(std::index_sequence<kIndex...> /*indices*/) {
  return std::array<void (*)(Output&), sizeof...(kIndex)>{
      &write_entry<kIndex>...};
}

constexpr auto kWriters = writers(std::make_index_sequence<kVerdictCount>{});

}  // namespace

void write_verdict(Output& output, Verdict verdict) {
  kWriters[static_cast<std::size_t>(verdict)](output);
}

}  // namespace tfo
