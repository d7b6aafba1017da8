#ifndef TFO_TESTS_SUPPORT_NEAR_NAMES_H
#define TFO_TESTS_SUPPORT_NEAR_NAMES_H

// Texts close to the codec type names, for tests of the name lookups.

#include <string>
#include <vector>

namespace tfo::testing {

// Each of `names` with one character changed, cut short or lengthened.
template <typename Names>
std::vector<std::string> near_names(const Names& names) {
  const std::string replacements("\0 -_AxRW2\xff", 11);
  std::vector<std::string> texts;
  for (const auto& each : names) {
    std::string name(each);
    for (std::size_t i = 0; i < name.size(); ++i) {
      for (char c : replacements) {
        std::string text = name;
        text[i] = c;
        texts.push_back(text);
      }
      texts.push_back(name.substr(0, i));
      texts.push_back(name.substr(i + 1));
    }
    texts.push_back(name + "_");
    texts.push_back("_" + name);
  }
  return texts;
}

}  // namespace tfo::testing

#endif
