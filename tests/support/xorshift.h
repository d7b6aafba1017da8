#ifndef TFO_TESTS_SUPPORT_XORSHIFT_H
#define TFO_TESTS_SUPPORT_XORSHIFT_H

// A small random generator for tests of random inputs: the same seed gives
// the same inputs on every machine.

#include <cstddef>
#include <cstdint>

namespace tfo::testing {

struct Xorshift {
  std::uint64_t state;
};

// A number below n.
inline std::size_t next_below(Xorshift& random, std::size_t n) {
  random.state ^= random.state << 13;
  random.state ^= random.state >> 7;
  random.state ^= random.state << 17;
  return static_cast<std::size_t>(random.state % n);
}

}  // namespace tfo::testing

#endif
