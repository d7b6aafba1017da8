/*
 * Hands a compile-time message straight to write(2), past any buffered stream, and ignores the
 * result.
 */
#include "query/out_of_memory.h"

#include <unistd.h>

#include <string_view>

namespace tfo {

void say_out_of_memory() {
  constexpr std::string_view kMessage = "tfo-query: out of memory\n";
  ssize_t written = ::write(STDERR_FILENO, kMessage.data(), kMessage.size());
  (void)written;
}

}  // namespace tfo
